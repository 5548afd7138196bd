#include "shell/single_instance.h"

#include "shell/windows.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace shell {

namespace {

const QString kLockName = QStringLiteral("/vontrel.lock");
const QString kSocketName = QStringLiteral("/vontrel.socket");
const QByteArray kShow = QByteArrayLiteral("show\n");

// How long a later start keeps trying to reach a running copy that holds the guard but does not
// answer yet (it may be starting itself).
constexpr int kReachMs = 5000;
constexpr int kRetryMs = 100;
// What a local socket's address can hold, with room to spare for the terminating zero.
constexpr qsizetype kSocketPathRoom = 100;

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
    if (m_lock >= 0)
        ::close(m_lock); // releases the lock
    if (m_folder >= 0)
        ::close(m_folder);
}

QString SingleInstance::socketPath(const QString &folder)
{
    QString path = folder + kSocketName;
    if (QFile::encodeName(path).size() < kSocketPathRoom)
        return path;
    // A socket's address holds about 107 bytes: a longer folder is reached through this
    // process's open handle on it, a short path to the same folder.
    if (m_folder < 0)
        m_folder = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return m_folder < 0 ? path
                        : QStringLiteral("/proc/self/fd/%1%2").arg(m_folder).arg(kSocketName);
}

QString SingleInstance::guardFolder()
{
    // Qt checks that the folder is the user's own and private, and makes a private one under the
    // temporary folder when XDG_RUNTIME_DIR is not set.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::claim()
{
    const QString folder = guardFolder();
    if (folder.isEmpty())
        return true;
    const QString address = socketPath(folder);

    m_lock = ::open(QFile::encodeName(folder + kLockName).constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_lock < 0)
        return true;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        listen(address);
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(m_lock);
    m_lock = -1;
    if (!held) // a file system without locks: no guard is possible
        return true;

    // The lock is held, so its holder runs; it listens once it is past its own start.
    const QDeadlineTimer deadline(kReachMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(address);
        if (socket.waitForConnected(kRetryMs)) {
            socket.write(kShow);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    return false;
}

void SingleInstance::listen(const QString &address)
{
    // A socket file left by a copy that crashed is stale: the lock says nobody listens on it.
    QLocalServer::removeServer(address);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(address))
        return; // the copy runs guarded by the lock alone; later starts end after their wait
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            const auto hear = [this, socket] {
                if (socket->canReadLine() && socket->readLine() == kShow)
                    emit activated();
            };
            connect(socket, &QLocalSocket::readyRead, this, hear);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            hear(); // what arrived with the connection
        }
    });
}

void bringToFront(const QString &name) { bringForward(openWindow(name)); }

} // namespace shell
