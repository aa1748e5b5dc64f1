#include "SingleInstance.h"

#include "ClientGlobals.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace {
const QByteArray cActivate = "activate\n";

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

bool TISingleInstance::Acquire()
{
    if (Holds())
        return true;
    FLock = std::make_unique<QLockFile>(FLockPath);
    // Held for the whole run: never stale by age, only when its process is gone.
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
        FLock.reset();
        AskFirstInstance();
        return false;
    }
    // A socket left by a crashed instance would stop listening.
    QLocalServer::removeServer(FServerName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(cActivate.trimmed()))
                    Q_EMIT ActivationRequested();
            });
        }
    });
    FServer->listen(FServerName);
    return true;
}

void TISingleInstance::AskFirstInstance() const
{
    // The first instance may still be starting: try for a short while.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(FServerName);
        if (socket.waitForConnected(200)) {
            socket.write(cActivate);
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(100);
    }
}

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
    return !Guard()->Acquire();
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
