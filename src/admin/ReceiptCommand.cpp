#include "AdminCommand.h"
#include "Commands.h"

#include "fees/logic/ReceiptDocument.h"
#include "fees/logic/ReceiptText.h"

namespace edvora {

namespace {

// Reprints a stored receipt as plain text, line for line what the fee
// screen's preview shows (and the text printer gets), with the school name
// and page header and footer of the working folder. For reprints from a
// script and for checking a receipt without the program.
class ReceiptCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("receipt"); }
    QString usage() const override { return QStringLiteral("MR_NO [--no-heading]"); }
    QString summary() const override
    {
        return QStringLiteral("print the text receipt of a stored receipt as the fee screen's preview shows it "
                              "(--no-heading: without the school name and page header)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {}, {QStringLiteral("no-heading")});
        if (!options.ok())
            return context.usageError(options.error());
        if (options.positional().size() != 1)
            return context.usageError(QStringLiteral("receipt takes one receipt number"));
        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        ReceiptDocument receipt;
        QString error;
        if (!ReceiptDocument::load(db, options.positional().constFirst(), &receipt, &error))
            return context.fail(error);
        ReceiptText::Heading heading = ReceiptText::headingFromFolder();
        heading.noHeading = options.has(QStringLiteral("no-heading"));
        context.out() << ReceiptText::lines(receipt, heading).join(QLatin1Char('\n')) << '\n';
        context.out().flush();
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeReceiptCommand()
{
    return std::make_unique<ReceiptCommand>();
}

} // namespace edvora
