#include "SingleInstance.h"

#include "ClientGlobals.h"
#include "MessageDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace {
const QByteArray cActivate = "activate\n";
const QByteArray cConfirm = "ok\n";
// How long a second start waits for the first instance to confirm.
constexpr qint64 cAnswerWithinMs = 4000;

std::unique_ptr<TISingleInstance>& Guard()
{
    static std::unique_ptr<TISingleInstance> guard;
    return guard;
}

QString SafeName(QString text)
{
    for (QChar& c : text)
        if (!c.isLetterOrNumber() && c != '-' && c != '_')
            c = '_';
    return text;
}
} // namespace

TISingleInstance::TISingleInstance(const QString& program, const QString& folder, QObject* parent) : QObject(parent)
{
    QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    QString base = SafeName(program);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
        base += '-' + SafeName(qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")));
    }
    FLockPath = QDir(dir).filePath(base + ".lock");
    FServerName = QDir(dir).filePath(base + ".instance");
}

TISingleInstance::~TISingleInstance()
{
    if (FServer)
        FServer->close();
}

bool TISingleInstance::Holds() const
{
    return FLock && FLock->isLocked();
}

TISingleInstance::TResult TISingleInstance::TryAcquire()
{
    if (Holds())
        return TResult::Acquired;
    if (!TakeLock()) {
        if (LockIsUnreadable())
            return TResult::Unguarded;
        return AskFirstInstance() ? TResult::OtherAnswered : TResult::OtherNotAnswering;
    }
    // A socket left by a crashed instance would stop listening.
    QLocalServer::removeServer(FServerName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(cActivate.trimmed())) {
                    socket->write(cConfirm);
                    socket->flush();
                    Q_EMIT ActivationRequested();
                }
            });
        }
    });
    FServer->listen(FServerName);
    return TResult::Acquired;
}

bool TISingleInstance::TakeLock()
{
    FLock = std::make_unique<QLockFile>(FLockPath);
    // Held for the whole run: never stale by age, only when its process is gone.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0))
        return true;
    // A lock that is not one of ours blocks every start until someone
    // deletes it by hand: it is stale and taken over.
    if (LockIsUnreadable()) {
        if (QFileInfo(FLockPath).isDir())
            QDir().rmdir(FLockPath);
        else
            FLock->removeStaleLockFile();
        if (FLock->tryLock(0))
            return true;
    }
    FLock.reset();
    return false;
}

bool TISingleInstance::LockIsUnreadable() const
{
    if (QFileInfo(FLockPath).isDir())
        return true;
    if (!QFileInfo::exists(FLockPath))
        return false;
    // An instance writes its lock just after creating the file: read twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        qint64 pid = 0;
        QString host, application;
        if (QLockFile(FLockPath).getLockInfo(&pid, &host, &application) && pid > 0)
            return false;
        if (attempt == 0)
            QThread::msleep(300);
    }
    return true;
}

bool TISingleInstance::AskFirstInstance() const
{
    // The first instance may still be starting: try for a few seconds, and
    // count it as answering only when it confirms (a stopped process's
    // socket still accepts a connection).
    QElapsedTimer time;
    time.start();
    while (time.elapsed() < cAnswerWithinMs) {
        QLocalSocket socket;
        socket.connectToServer(FServerName);
        if (socket.waitForConnected(200)) {
            socket.write(cActivate);
            socket.waitForBytesWritten(500);
            QByteArray reply;
            while (!reply.contains(cConfirm.trimmed()) && time.elapsed() < cAnswerWithinMs
                   && socket.waitForReadyRead(int(qMax<qint64>(1, cAnswerWithinMs - time.elapsed()))))
                reply += socket.readAll();
            socket.disconnectFromServer();
            return reply.contains(cConfirm.trimmed());
        }
        QThread::msleep(100);
    }
    return false;
}

namespace {
// Also on the error output, so that a start from a terminal or a script sees it.
void Warn(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

TISingleInstance* ISingleInstance()
{
    return Guard().get();
}

bool PreventMultipleInstances(const QString& program)
{
    if (aiDefaultParamMultipleInstance)
        return false;
    if (!Guard())
        Guard() = std::make_unique<TISingleInstance>(program);
    switch (Guard()->TryAcquire()) {
    case TISingleInstance::TResult::Acquired:
        return false;
    case TISingleInstance::TResult::OtherAnswered:
        return true;
    case TISingleInstance::TResult::Unguarded:
        Warn(QCoreApplication::translate("SingleInstance", "Zaklepa \"%1\" ni mogoče uporabiti; program teče brez "
                                         "zaščite pred drugim zagonom.").arg(Guard()->LockFileName()));
        return false;
    case TISingleInstance::TResult::OtherNotAnswering:
        break;
    }
    const QString message = QCoreApplication::translate("SingleInstance",
        "Program %1 že teče, vendar se ne odziva. Končajte ga (npr. v upravitelju opravil) ali pa ga zaženite "
        "kljub temu.\n\nGa zaženem kljub temu?").arg(program);
    Warn(message);
    return IMessageDlgDefault(message, mtWarning, mbYes | mbNo, 0, mbNo) != mrYes;
}

void BringToFrontOnActivation(QWidget* window)
{
    if (!ISingleInstance())
        return;
    QPointer<QWidget> target(window);
    QObject::connect(ISingleInstance(), &TISingleInstance::ActivationRequested, window, [target] {
        if (!target)
            return;
        if (target->isMinimized())
            target->showNormal();
        target->show();
        target->raise();
        target->activateWindow();
    });
}
