#pragma once
// The single-instance guard: one running instance per program and user.
//
// The first instance holds a lock file in the user's runtime folder and
// listens on a local socket beside it. A second start finds the lock held,
// asks the first instance through the socket to come to the front, and ends.
// A lock left behind by a crashed instance names a process that no longer
// runs, and a lock that cannot be read as one of ours (empty, garbage, a
// folder) is stale too: both are taken over. A first instance that does not
// confirm the request within a few seconds (stopped, hung) is reported.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class TISingleInstance : public QObject {
    Q_OBJECT
public:
    // The folder defaults to the user's runtime folder (else the temporary
    // folder, the user's name then being part of the file names).
    explicit TISingleInstance(const QString& program, const QString& folder = {}, QObject* parent = nullptr);
    ~TISingleInstance() override;

    enum class TResult {
        Acquired,           // this process holds the lock and listens
        OtherAnswered,      // another instance runs and comes to the front
        OtherNotAnswering,  // another instance holds the lock but does not answer
        Unguarded,          // the lock cannot be taken nor read: run without it
    };
    TResult TryAcquire();
    // True when this process is the first instance.
    bool Acquire() { return TryAcquire() == TResult::Acquired; }
    bool Holds() const;
    QString LockFileName() const { return FLockPath; }
    QString ServerName() const { return FServerName; }

Q_SIGNALS:
    // Another start of the program asked this instance to come to the front.
    void ActivationRequested();

private:
    bool TakeLock();
    bool LockIsUnreadable() const;
    // True when the first instance confirmed it comes to the front.
    bool AskFirstInstance() const;
    QString FLockPath;
    QString FServerName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer* FServer = nullptr;
};

// The guard of the process (none until PreventMultipleInstances ran).
TISingleInstance* ISingleInstance();
// Unless aiDefaultParamMultipleInstance allows more instances, makes this
// process the program's single instance; true when another instance runs and
// this one must end (the other has been asked to come to the front). When the
// other does not answer, the user is asked whether to start anyway; the
// answer "no" ends this one too, never silently.
bool PreventMultipleInstances(const QString& program);
// Brings the window to the front whenever another start asks for it.
void BringToFrontOnActivation(QWidget* window);
