#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user: two would each hold the catalogue's state and overwrite each
// other's records. The guard lives in the user's runtime folder, never in the data folder: a
// lock that the system releases when its holder ends, however it ends, and a local socket by
// which a later start asks the running copy to come to the front.
namespace shell {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when no other copy runs: this one holds the guard from now on and hears later
    // starts. False when another copy runs; it has been asked to come to the front, and this
    // one should end. A guard left by a copy that crashed never counts. When the runtime folder
    // cannot be used at all, the start goes ahead unguarded.
    bool claim();

    // $XDG_RUNTIME_DIR, else a private folder of the user's under the temporary folder.
    static QString guardFolder();

signals:
    // A later start asked this copy to bring itself to the front.
    void activated();

private:
    void listen(const QString &address);
    QString socketPath(const QString &folder);

    int m_lock = -1;
    int m_folder = -1; // the guard folder, open while a long path reaches the socket through it
    QLocalServer *m_server = nullptr;
};

// Shows the window of `name` (opening it if it is closed), out of a minimised state, raised and
// active.
void bringToFront(const QString &name);

} // namespace shell
