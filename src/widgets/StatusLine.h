#pragma once

#include <QObject>
#include <QString>

namespace edvora {

// The one line at the foot of the main window that says what just happened
// ("Saved Student 201 RAVI KUMAR"). Screens post to it; the main window
// shows it. Tests read lastMessage().
class StatusLine : public QObject {
    Q_OBJECT

public:
    static StatusLine &shared();

    void show(const QString &message);
    QString lastMessage() const { return m_last; }

Q_SIGNALS:
    void messageShown(const QString &message);

private:
    QString m_last;
};

} // namespace edvora
