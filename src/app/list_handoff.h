// A list handed from a second start of the program to the one already running on the same settings file, so
// that "open with" from a file manager lands in the window the user already has. The message is nothing but a
// kind and a path; the running program opens it as any other list, with the usual questions and checks.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QSocketNotifier;

namespace varnel {

class MainWindow;

struct HandedList {
    std::u32string kind; // one of the four file kinds
    std::string path;    // absolute, as the file system names it
};

// The folder of this user's own that holds the handoff socket: $XDG_RUNTIME_DIR when it is a folder owned by
// this user that nobody else may enter, else "varnel32-UID" in the temporary folder, made for this user
// alone and checked the same way (another user may have made it first). Empty when neither can be had.
QString HandoffFolder();

// The Unix socket for a settings file, in HandoffFolder(): every name of one file (a link, a
// relative path, a file that does not exist yet) gives the same server, other files other servers. Empty
// when there is no folder of this user's own.
QString HandoffServerName(const std::string& settingsPath);

// Whether the other end of a connected Unix socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);

// The second start's message when its list could not be handed over.
std::u32string ListNotHandedMessage(const std::string& listPath);
// The running program's message when it cannot take lists from other starts.
std::u32string HandoffNameTakenMessage(const QString& serverName);

// A message on the wire: its length, then the kind and the path. Decoding takes nothing on trust: an unknown
// kind, an empty path or a path with a NUL in it is no message.
QByteArray EncodeHandedList(const HandedList& list);
std::optional<HandedList> DecodeHandedList(const QByteArray& payload);
// The largest message taken; anything longer is dropped unread.
inline constexpr int kMaxHandedListBytes = 64 * 1024;

// The running program's end. Every connection delivers at most one list; a connection that says nothing
// useful within a few seconds is closed.
class ListHandoffServer : public QObject {
    Q_OBJECT

public:
    explicit ListHandoffServer(std::function<void(const HandedList&)> received, QObject* parent = nullptr);
    ~ListHandoffServer() override;

    // Listens under `name`, reachable only by this user; a connection from another user is dropped unread.
    // `takeOver` removes a socket that an ended program left behind; only the holder of the settings file's
    // lock may do that blindly; without it, a socket is removed only when nobody answers on it.
    bool listen(const QString& name, bool takeOver);

private:
    class Connection;

    bool bindTo(const QString& name);
    void accept();
    void close();

    int m_fd = -1;
    QByteArray m_boundPath; // the socket file this server made, removed when it stops
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(const HandedList&)> m_received;
};

// The second start's end: hands `list` to the program listening under `name`, waiting up to `timeoutMs` for
// it (it may still be starting). True once the running program has taken the list; nothing is sent to a
// socket of another user.
bool HandListToRunningProgram(const QString& name, const HandedList& list, int timeoutMs = 5000);

// The running program's answer to a handed list: the window comes to the front and opens the list once no
// modal window (a question, the editor, a range being printed) stands over it.
void OpenHandedList(MainWindow& window, const HandedList& list);

} // namespace varnel
