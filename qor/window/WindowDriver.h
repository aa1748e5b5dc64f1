#pragma once
// A scripted run of the main window (qor --drive): one command per line, each
// answered by one line that carries every message the window showed
// meanwhile. The commands work the window through its actions and controls
// as a user would; messages are answered from a queue the commands fill, else
// with their default buttons, so nothing waits for a click. It is for
// scripts that drive several programs against one database.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class TfmMainQOR;
class TMessageResponderGuard;
class TModalRunnerGuard;
class TPlBoList;

class TWindowDriver {
public:
    explicit TWindowDriver(TfmMainQOR& window);
    ~TWindowDriver();
    TWindowDriver(const TWindowDriver&) = delete;
    TWindowDriver& operator=(const TWindowDriver&) = delete;

    // Runs one command. The answer is tab-separated: "ok" or "error", then the
    // active page ("list", "definition", "value", "rights") or why the command
    // failed, then each message shown as "type: text" (line ends as "\n").
    QString Execute(const QString& line);
    // After "quit".
    bool Finished() const { return FFinished; }
    // The commands, one per line, for "help".
    static QStringList Help();

private:
    // "" when the command ran; else why it could not.
    QString Run(const QStringList& words, const QString& rest);
    // The list page's and the tools' commands (WindowDriverCommands.cpp).
    QString RunMore(const QStringList& words, const QString& rest);
    static QStringList MoreHelp();
    QString OpenValue(const QString& key);
    QString OpenDefinition(const QString& key);
    QString LocateDefinition(const QString& key);
    // A field of the object an open editor holds.
    QString OpenFieldText(const QString& field) const;
    QString PageName() const;

    TfmMainQOR& FWindow;
    std::unique_ptr<TMessageResponderGuard> FResponder;
    std::unique_ptr<TModalRunnerGuard> FModalRunner;
    std::deque<int> FAnswers;
    QStringList FMessages;
    bool FFinished = false;
};

// qor --drive: the program's normal start with the auto-login (user and
// password file as always, rights checked as always), the window offscreen,
// commands from standard input until "quit" or its end. Exit code 0; 2 when
// nobody is logged in.
int RunWindowDriver(int& argc, char** argv);
