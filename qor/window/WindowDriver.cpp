/*
 * Turns each text command into work on the main window and one tab-separated answer line.
 * RunWindowDriver starts the program and hands each input line to Execute, which answers the
 * reading commands itself and passes the others to Run and from there to RunMore. Those two return
 * an empty string for success, else the reason for the failure. Guards installed by the
 * constructor catch messages and modal dialogs. FMessages holds what one command caused, while
 * FAnswers lasts across commands until messages use it up or a new "answer" replaces it.
 */
#include "WindowDriver.h"

#include "BaseForms.h"
#include "BoList.h"
#include "BusinessObjects.h"
#include "DataModule.h"
#include "DataSets.h"
#include "DatabaseProvider.h"
#include "DefinitionEditor.h"
#include "DelimitedTextViewer.h"
#include "ErrorDisplay.h"
#include "Login.h"
#include "MessageDlg.h"
#include "ValueEditor.h"
#include "fMainQor.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextStream>
#include <cstdio>

namespace {
QString TypeName(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "confirmation";
    default: return "message";
    }
}

// One answer line holds no line ends and no tabs of its own.
QString Flat(QString text)
{
    // The pair \r\n is replaced first; otherwise one Windows line end would come out as two \n
    // marks.
    text.replace("\r\n", "\\n").replace('\r', "\\n").replace('\n', "\\n").replace('\t', ' ');
    return text;
}

// "default" maps to mrNone, which the responder turns into the message's own default button. So
// "answer default no" leaves the first message to its default and answers the second with no.
const std::pair<const char*, int> cAnswers[] = {{"yes", mrYes}, {"no", mrNo},         {"ok", mrOk},
                                                {"cancel", mrCancel}, {"default", mrNone}};
} // namespace

TWindowDriver::TWindowDriver(TfmMainQOR& window) : FWindow(window)
{
    // Every message takes one answer from the front of the queue, plain information included, so a
    // script must count those too. With an empty queue the default button is used.
    FResponder = std::make_unique<TMessageResponderGuard>([this](const TMessageRequest& request) {
        FMessages << TypeName(request.Type) + ": " + Flat(request.Message);
        int answer = mrNone;
        if (!FAnswers.empty()) {
            answer = FAnswers.front();
            FAnswers.pop_front();
        }
        return answer != mrNone ? answer : ModalResultOf(request.EffectiveDefault());
    });
    // A window that would wait for the user (the login dialog, a look-up) is cancelled.
    FModalRunner = std::make_unique<TModalRunnerGuard>([this](TIDialogForm& dialog) {
        FMessages << "dialog: " + Flat(dialog.windowTitle());
        dialog.reject();
    });
}

// Defined here because the header only declares the guard classes, and unique_ptr needs their full
// types to delete them.
TWindowDriver::~TWindowDriver() = default;

QStringList TWindowDriver::Help()
{
    return QStringList{"open value SIFRA107", "open definition SIFRA007", "set text TEXT", "append text TEXT",
            "set field NAME TEXT", "text", "field NAME", "ok", "cancel", "delete value SIFRA107",
            "delete definition SIFRA007", "answer [yes|no|ok|cancel|default ...]", "page", "help", "quit"}
           + MoreHelp();
}

QString TWindowDriver::Execute(const QString& line)
{
    FMessages.clear();
    QString failure;
    QString result;
    const QString trimmed = line.trimmed();
    // Words are used to recognise the command, while rest keeps the text as typed. Each pass of
    // the loop cuts up to and including the first blank: "append text  more" has two blanks before
    // the last word and leaves " more", so a leading blank can be appended. Blanks at the end of
    // the line are lost to trimmed().
    const QStringList words = trimmed.split(' ', Qt::SkipEmptyParts);
    // Everything after the first two words (three for "set field"), blanks kept.
    const int skip = words.size() >= 2 && words[0] == "set" && words[1] == "field" ? 3 : 2;
    QString rest = trimmed;
    for (int i = 0; i < skip && !rest.isEmpty(); ++i) {
        const int blank = rest.indexOf(' ');
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    // "text" and "field" are handled apart from Run because they return a value, while a string
    // returned by Run means failure. An exception becomes the failure text, so the driver goes on
    // to the next command.
    try {
        if (words.value(0) == "text" && FWindow.pcParameters->currentWidget() == FWindow.tsValue)
            result = Flat(FWindow.ValueEditor().frDelimitedTextViewer->GetProperEnteredText());
        else if (words.value(0) == "field" && words.size() == 2)
            result = OpenFieldText(words[1]);
        else
            failure = Run(words, rest);
    } catch (const std::exception& error) {
        failure = ExceptionMessage(error);
    }
    // Work that the command left in the event queue runs now, so its page change and its messages
    // still belong to this answer.
    QApplication::processEvents();
    // A null result means that the command had nothing to read out, and the page name takes its
    // place, as in "ok", "list". Messages follow on failure as well.
    QStringList parts{failure.isEmpty() ? QStringLiteral("ok") : QStringLiteral("error"),
                      failure.isEmpty() ? (result.isNull() ? PageName() : result) : Flat(failure)};
    parts << FMessages;
    return parts.join('\t');
}

QString TWindowDriver::OpenFieldText(const QString& field) const
{
    // The casts to the common base give both branches one type, which the conditional expression
    // needs.
    TplPerObject* object = FWindow.pcParameters->currentWidget() == FWindow.tsValue
                               ? static_cast<TplPerObject*>(FWindow.ValueEditor().CurrParamValue())
                           : FWindow.pcParameters->currentWidget() == FWindow.tsDefinition
                               ? static_cast<TplPerObject*>(FWindow.DefinitionEditor().CurrParamDefinition())
                               : nullptr;
    if (!object)
        throw EIError("no editor is open");
    return Flat(object->GetFieldText(field));
}

QString TWindowDriver::Run(const QStringList& words, const QString& rest)
{
    const QString command = words.value(0);
    const QString what = words.value(1);
    QWidget* page = FWindow.pcParameters->currentWidget();
    if (command == "quit") {
        FFinished = true;
        return {};
    }
    if (command == "page")
        return {};
    if (command == "help") {
        // Each help entry becomes a tab-separated field of its own in the answer line.
        FMessages << Help();
        return {};
    }
    if (command == "answer") {
        // The answers replace any left over from questions that were never asked.
        FAnswers.clear();
        for (int i = 1; i < words.size(); ++i) {
            // The value -1 marks an unrecognised word; mrNone cannot serve for that, because
            // "default" stands for it.
            int answer = -1;
            for (const auto& [name, result] : cAnswers)
                if (words[i] == QLatin1String(name))
                    answer = result;
            if (answer < 0)
                return "unknown answer " + words[i];
            FAnswers.push_back(answer);
        }
        return {};
    }
    if (command == "open" && words.size() == 3)
        return what == "value" ? OpenValue(words[2]) : what == "definition" ? OpenDefinition(words[2]) : "open what?";
    if (command == "delete" && words.size() == 3) {
        if (page != FWindow.tsList)
            return "not on the list page";
        if (what == "value") {
            // The value list follows the current definition, so the owner of the value is read
            // from the database first. When no row has this key, definition stays empty and
            // LocateDefinition reports "no such row".
            QString definition;
            FWindow.DiagnosticsProvider()->Execute("select SIFRA007 from osys.PR107PAR where SIFRA107 = :K",
                                                {{":K", words[2].toLongLong()}},
                                                [&](const QSqlQuery& q) { definition = q.value(0).toString(); });
            if (const QString failed = LocateDefinition(definition); !failed.isEmpty())
                return failed;
            if (!FWindow.ParamValueList()->GetDataSet()->Locate("SIFRA107", words[2]))
                return "value " + words[2] + " is not listed";
            // The action works on the row the cursor was just placed on. Returning success means
            // only that it was triggered; what it said or asked is in the messages.
            FWindow.acDeleteValue->trigger();
            return {};
        }
        if (what == "definition") {
            if (const QString failed = LocateDefinition(words[2]); !failed.isEmpty())
                return failed;
            FWindow.acDeleteDefinition->trigger();
            return {};
        }
        return "delete what?";
    }
    if (command == "set" && what == "text") {
        if (page != FWindow.tsValue)
            return "no value editor is open";
        // The text goes in unchanged, so a \n copied from the answer to "text" is not turned back
        // into a line end here.
        FWindow.ValueEditor().frDelimitedTextViewer->Editor()->setPlainText(rest);
        return {};
    }
    if (command == "append" && what == "text") {
        if (page != FWindow.tsValue)
            return "no value editor is open";
        QPlainTextEdit* editor = FWindow.ValueEditor().frDelimitedTextViewer->Editor();
        editor->setPlainText(editor->toPlainText() + rest);
        return {};
    }
    // Three words are enough: "set field NAME" leaves rest empty and so sets the field to an empty
    // text.
    if (command == "set" && what == "field" && words.size() >= 3) {
        if (page == FWindow.tsValue)
            FWindow.ValueEditor().CurrParamValue()->SetFieldText(words[2], rest);
        else if (page == FWindow.tsDefinition)
            FWindow.DefinitionEditor().CurrParamDefinition()->SetFieldText(words[2], rest);
        else
            return "no editor is open";
        return {};
    }
    if (command == "ok" || command == "cancel") {
        const bool ok = command == "ok";
        // Whether the editor closed is not checked here; the page name in the answer tells, for
        // instance still "value" after an OK that did not go through.
        if (page == FWindow.tsValue)
            (ok ? FWindow.acOKValue : FWindow.acCancelValue)->trigger();
        else if (page == FWindow.tsDefinition)
            (ok ? FWindow.acOKDefinition : FWindow.acCancelDefinition)->trigger();
        else
            return "no editor is open";
        return {};
    }
    return RunMore(words, rest);
}

QString TWindowDriver::LocateDefinition(const QString& key)
{
    if (key.isEmpty())
        return "no such row";
    TPlBoList* definitions = FWindow.ParamDefinitionList();
    // A row missing from the loaded list may have been stored by another program, so the list is
    // refreshed and searched once more. The list pointer is fetched again after the refresh rather
    // than reused.
    if (!definitions || !definitions->GetDataSet()->Locate("SIFRA007", key)) {
        FWindow.RefreshDefinitionList();
        definitions = FWindow.ParamDefinitionList();
        if (!definitions || !definitions->GetDataSet()->Locate("SIFRA007", key))
            return "definition " + key + " is not listed";
    }
    // The values are read again: an editor opened now starts from the stored row.
    FWindow.dsParamDefinitionListDataChange(nullptr);
    return {};
}

QString TWindowDriver::OpenDefinition(const QString& key)
{
    if (FWindow.pcParameters->currentWidget() != FWindow.tsList)
        return "not on the list page";
    if (const QString failed = LocateDefinition(key); !failed.isEmpty())
        return failed;
    FWindow.acEditDefinition->trigger();
    // Triggering an action returns no result, so the page now in front decides whether the editor
    // opened.
    return FWindow.pcParameters->currentWidget() == FWindow.tsDefinition ? QString() : "the editor did not open";
}

QString TWindowDriver::OpenValue(const QString& key)
{
    if (FWindow.pcParameters->currentWidget() != FWindow.tsList)
        return "not on the list page";
    QString definition;
    FWindow.DiagnosticsProvider()->Execute("select SIFRA007 from osys.PR107PAR where SIFRA107 = :K",
                                          {{":K", key.toLongLong()}},
                                          [&](const QSqlQuery& q) { definition = q.value(0).toString(); });
    // Has to come before the value is sought, because it moves to the owning definition and has
    // that definition's values read.
    if (const QString failed = LocateDefinition(definition); !failed.isEmpty())
        return failed;
    if (!FWindow.ParamValueList() || !FWindow.ParamValueList()->GetDataSet()->Locate("SIFRA107", key))
        return "value " + key + " is not listed";
    FWindow.acEditValue->trigger();
    return FWindow.pcParameters->currentWidget() == FWindow.tsValue ? QString() : "the editor did not open";
}

QString TWindowDriver::PageName() const
{
    QWidget* page = FWindow.pcParameters->currentWidget();
    return page == FWindow.tsList         ? "list"
           : page == FWindow.tsDefinition ? "definition"
           : page == FWindow.tsValue      ? "value"
           : page == FWindow.tsRights     ? "rights"
                                          : "none";
}

int RunWindowDriver(int& argc, char** argv)
{
    // Offscreen unless the caller chose a platform: nothing to see, nothing to click.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TIApplication app(argc, argv);
    QApplication::setApplicationName("Qorvant");
    QTextStream in(stdin);
    QTextStream out(stdout);
    // Declared before the window and therefore destroyed after it, also on the early return.
    TdmDatabase database;  // dmDatabase
    std::unique_ptr<TWindowDriver> driver;
    TFormPtr<TfmMainQOR> window;
    {
        // Messages of the start (a refused login) are answered and reported too.
        QStringList startMessages;
        // These guards cover only the start and end with this block, before the driver installs
        // its own.
        TMessageResponderGuard startResponder([&](const TMessageRequest& request) {
            startMessages << TypeName(request.Type) + ": " + Flat(request.Message);
            return ModalResultOf(request.EffectiveDefault());
        });
        TModalRunnerGuard noDialogs([](TIDialogForm& dialog) { dialog.reject(); });
        window = ICreateForm<TfmMainQOR>();
        window->show();
        QApplication::processEvents();
        if (!ILoginInfo().LoggedIn) {
            out << "error\tnobody is logged in";
            for (const QString& m : startMessages)
                out << '\t' << m;
            out << Qt::endl;
            return 2;
        }
        out << "ready\t" << ILoginInfo().UserName;
        for (const QString& m : startMessages)
            out << '\t' << m;
        out << Qt::endl;
    }
    driver = std::make_unique<TWindowDriver>(*window);
    while (!driver->Finished() && !in.atEnd()) {
        const QString line = in.readLine();
        // A blank line gets no answer, so a script must not wait for one.
        if (line.trimmed().isEmpty())
            continue;
        // Qt::endl also flushes, without which a script waiting for the answer before sending its
        // next command would hang.
        out << driver->Execute(line) << Qt::endl;
    }
    // The driver refers to the window, so it goes first.
    driver.reset();
    window.reset();
    return 0;
}
