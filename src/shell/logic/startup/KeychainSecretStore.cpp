/*
 * Wraps the asynchronous keychain jobs in blocking read, write and remove calls. Each call builds
 * a job for its key, runJob starts it and waits in a local event loop for its answer or the
 * timeout, then maps the job's error to a SecretStore status. An Unavailable answer sets a flag
 * that makes every later call return Unavailable without asking the keychain again.
 */
#include "KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace edvora {

namespace {

// A keychain that never answers (a locked wallet nobody unlocks) must not
// hang the program for good.
constexpr int AnswerTimeoutMs = 120000;

SecretStore::Status runJob(QKeychain::Job &job, QString *error)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that already finished inside start() has set finished; entering the loop then would
    // wait until the timeout.
    if (!finished)
        loop.exec();
    if (!finished) {
        if (error)
            *error = QStringLiteral("the keychain did not answer");
        return SecretStore::Status::Unavailable;
    }
    if (error)
        *error = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return SecretStore::Status::Failed;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        break; // typically no keychain service reachable (no session bus)
    }
    return SecretStore::Status::Unavailable;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

SecretStore::Status KeychainSecretStore::read(const QString &key, QString *secret, QString *error)
{
    if (m_unavailable)
        return Status::Unavailable;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    const Status status = runJob(job, error);
    if (status == Status::Ok && secret)
        *secret = job.textData();
    // Only Unavailable latches; NotFound or Failed leave the keychain to be asked again on the
    // next call.
    m_unavailable = status == Status::Unavailable;
    return status;
}

SecretStore::Status KeychainSecretStore::write(const QString &key, const QString &secret, QString *error)
{
    if (m_unavailable)
        return Status::Unavailable;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    const Status status = runJob(job, error);
    m_unavailable = status == Status::Unavailable;
    return status;
}

SecretStore::Status KeychainSecretStore::remove(const QString &key, QString *error)
{
    if (m_unavailable)
        return Status::Unavailable;
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    const Status status = runJob(job, error);
    m_unavailable = status == Status::Unavailable;
    return status;
}

} // namespace edvora
