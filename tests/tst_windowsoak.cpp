#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/RecoveryStore.h"
#include "app/uFrmLumora.h"
#include "file/InquiryReader.h"
#include "form/AnfrageNotebook.h"
#include "form/MultiRowTabBar.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

// Drives the real main window with a seeded random stream of what a user does (typing, pasting, clicks on fields
// and tabs, editing keys, New, Open, Save and Save as through scripted answers, closing, resizing) and checks after
// every step what must always hold: the program is alive, any change of the fields has set the modified flag, a
// save that was carried out cleared it and wrote a file that reads back as the same fields, an open gives back the
// fields saved in that file, and a file that did not open is never the current file.
//
// LUMORA_SOAK_STEPS (default 300) and LUMORA_SOAK_SEED (default 1) choose the run; LUMORA_SOAK_SECONDS instead
// runs for that long, seed after seed. scripts/soak runs it long.
class TestWindowSoak : public QObject
{
    Q_OBJECT

private slots:
    void soak();
};

namespace {

// Text a user types, with characters from beyond Windows-1252 that a save and an open must keep as well. One key
// gives one UTF-16 unit, so only characters of the Basic Multilingual Plane.
const QString alphabet =
    QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCXYZ äöüÄÖÜß€ 0123456789 <&>\"'-.,;:/() β≥≈±→Łř中\u00a0e\u0301");

struct Run
{
    QRandomGenerator random;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TfrmLumora* window = nullptr;
    QStringList clean;                       // the fields when the flag was last clear
    QHash<QString, QStringList> savedFields; // what each saved file holds
    QStringList history;                     // the last steps, for the failure message
    QMap<QString, qint64>* tally = nullptr;  // how often each action ran, over all runs

    int bounded(int n) { return int(random.bounded(n)); }
    bool chance(int percent) { return bounded(100) < percent; }
    AnfrageNotebook& notebook() { return *window->pcAnfrage(); }
    QString file(int i) const { return dir.filePath(QStringLiteral("anfrage%1.xml").arg(i)); }
};

QString randomText(Run& run, int maxLength)
{
    QString text;
    const int length = 1 + run.bounded(maxLength);
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(run.bounded(int(alphabet.size())));
    }
    return text;
}

// The enabled fields of the notebook that match, with the sheet each lies on.
QList<QPair<int, QWidget*>> fieldsWhere(AnfrageNotebook& notebook, const std::function<bool(QWidget*)>& match)
{
    QList<QPair<int, QWidget*>> found;
    for (int sheet = 1; sheet < notebook.count(); ++sheet) {
        for (QWidget* field : notebook.sheetFields(sheet)) {
            if (field->isEnabled() && match(field)) {
                found.append({sheet, field});
            }
        }
    }
    return found;
}

bool takesText(QWidget* field)
{
    return qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QComboBox*>(field);
}

// The widget that gets keys for a field: the combo box's line edit, the field itself otherwise.
QWidget* keyTarget(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        return combo->lineEdit();
    }
    return field;
}

QWidget* pickTextWidget(Run& run, QString& name)
{
    QList<QPair<int, QWidget*>> fields = fieldsWhere(run.notebook(), takesText);
    fields.append({0, run.notebook().richEdit()});
    const auto [sheet, field] = fields.at(run.bounded(int(fields.size())));
    run.notebook().setCurrentIndex(sheet);
    name = field->objectName();
    if (run.chance(50)) {
        // A click into the field puts the cursor there.
        QWidget* target = keyTarget(field);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
            target = area->viewport();
        }
        const QPoint at(run.bounded(qMax(1, target->width())), run.bounded(qMax(1, target->height())));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }
    field->setFocus();
    return field;
}

void typeText(Run& run, QWidget* field, const QString& text)
{
    QWidget* target = keyTarget(field);
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    if (qobject_cast<QPlainTextEdit*>(field) && run.chance(30)) {
        QTest::keyClick(target, Qt::Key_Return);
    }
}

void stepType(Run& run)
{
    QString name;
    QWidget* field = pickTextWidget(run, name);
    const QString text = randomText(run, 12);
    run.history << QStringLiteral("type %1 into %2").arg(text, name);
    typeText(run, field, text);
}

void stepEditKey(Run& run)
{
    static const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Backspace, Qt::NoModifier},     {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Z, Qt::ControlModifier},        {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier},        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::ShiftModifier},        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},           {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier}, {Qt::Key_PageUp, Qt::ControlModifier}};
    QString name;
    QWidget* field = pickTextWidget(run, name);
    const auto [key, modifiers] = keys.at(run.bounded(int(keys.size())));
    run.history << QStringLiteral("key %1/%2 in %3").arg(key).arg(int(modifiers)).arg(name);
    QTest::keyClick(keyTarget(field), key, modifiers);
}

void stepPaste(Run& run)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = run.chance(30) && clipboard->supportsSelection();
    const QClipboard::Mode mode = selection ? QClipboard::Selection : QClipboard::Clipboard;
    const int kind = run.bounded(3);
    QString what;
    if (kind == 0) {
        what = randomText(run, 20);
        clipboard->setText(what, mode);
    } else if (kind == 1) {
        what = QStringLiteral("<no formats>");
        clipboard->setMimeData(new QMimeData, mode);
    } else {
        what = QStringLiteral("<cleared>");
        clipboard->clear(mode);
    }
    QString name;
    QWidget* field = pickTextWidget(run, name);
    QWidget* target = keyTarget(field);
    if (selection) {
        run.history << QStringLiteral("middle click %1 into %2").arg(what, name);
        QWidget* mouse = qobject_cast<QAbstractScrollArea*>(target)
                             ? qobject_cast<QAbstractScrollArea*>(target)->viewport()
                             : target;
        QTest::mouseClick(mouse, Qt::MiddleButton, Qt::NoModifier, QPoint(4, 4));
    } else if (run.chance(50)) {
        run.history << QStringLiteral("Ctrl+V %1 into %2").arg(what, name);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else {
        run.history << QStringLiteral("Shift+Insert %1 into %2").arg(what, name);
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    }
}

void stepClickButton(Run& run)
{
    const QList<QPair<int, QWidget*>> buttons =
        fieldsWhere(run.notebook(), [](QWidget* field) { return qobject_cast<QAbstractButton*>(field) != nullptr; });
    const auto [sheet, button] = buttons.at(run.bounded(int(buttons.size())));
    run.notebook().setCurrentIndex(sheet);
    run.history << QStringLiteral("click %1").arg(button->objectName());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void stepClickTab(Run& run)
{
    auto* tabs = run.window->findChild<MultiRowTabBar*>();
    const int index = run.bounded(tabs->count());
    run.history << QStringLiteral("tab %1").arg(index);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    QCOMPARE(run.notebook().currentIndex(), index);
}

void stepResize(Run& run)
{
    const QSize size(300 + run.bounded(1100), 200 + run.bounded(900));
    run.history << QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
    run.window->resize(size);
}

// The fields as a file written from them reads back: the text of an Edit or Memo that is nothing but spaces, tabs
// and line breaks is written as it stands but read as empty, as the file format has always done (a combo box keeps
// its value in an attribute, which keeps its blanks).
QStringList readBackStates(const AnfrageNotebook& notebook)
{
    QStringList states = fieldStates(notebook);
    for (QString& line : states) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype end = line.lastIndexOf(QLatin1Char(' '), line.lastIndexOf(QLatin1Char(' ')) - 1);
        const QString value = line.mid(equals + 1, end - equals - 1);
        const bool textElement = line.startsWith(QLatin1String("ed")) || line.startsWith(QLatin1String("mem"));
        // XML's white space only: a no-break space is a character the user wrote, and it comes back.
        const bool xmlSpace = std::all_of(value.begin(), value.end(),
                                          [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
        if (textElement && !value.isEmpty() && xmlSpace) {
            line.remove(equals + 1, value.size());
        }
    }
    return states;
}

void checkReadsBack(Run& run, const QString& path)
{
    Inquiry reread;
    FieldRules(reread).ResetFields();
    LoadInquiryFile(reread, path);
    QCOMPARE(fieldStates(reread), readBackStates(run.notebook()));
}

void stepSave(Run& run)
{
    const bool saveAs = run.chance(40);
    const bool bound = !run.window->fileName().isEmpty();
    const int choice = run.bounded(4); // 3 cancels the dialog
    const std::optional<QString> answer = choice == 3 ? std::nullopt : std::optional(run.file(choice));
    const bool overwrite = run.chance(70);
    run.prompts.saveAnswers = {answer};
    run.prompts.confirmAnswers = {overwrite};
    run.history << QStringLiteral("%1 %2 overwrite %3")
                       .arg(saveAs ? "save as" : "save", answer.value_or(QStringLiteral("<cancel>")))
                       .arg(overwrite);
    const bool writes = (!saveAs && bound) || (answer && (!QFile::exists(*answer) || overwrite));
    const QString target = !saveAs && bound ? run.window->fileName() : answer.value_or(QString());
    run.window->findChild<QAction*>(saveAs ? "Speichernunter1" : "Speichern1")->trigger();
    if (writes) {
        QVERIFY2(!run.window->modified(), "a save must clear the modified flag");
        QCOMPARE(run.window->fileName(), target);
        QCOMPARE(run.window->windowTitle(), "Anfragen an das Talvor : " + QFileInfo(target).fileName() + "[*]");
        checkReadsBack(run, target);
        run.savedFields[target] = readBackStates(run.notebook());
    }
}

void stepOpen(Run& run)
{
    QStringList choices = run.savedFields.keys();
    choices << run.dir.filePath(QStringLiteral("foreign.xml")) << run.dir.filePath(QStringLiteral("broken.xml"));
    const QString chosen = choices.at(run.bounded(int(choices.size())));
    const bool discard = run.chance(70);
    run.prompts.saveChoices = {discard ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel};
    run.prompts.openAnswers = {chosen};
    run.history << QStringLiteral("open %1 discard %2").arg(chosen).arg(discard);
    const bool wasModified = run.window->modified();
    run.window->findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    if (wasModified && !discard) {
        return;
    }
    if (run.savedFields.contains(chosen)) {
        QVERIFY(!run.window->modified());
        QCOMPARE(run.window->fileName(), chosen);
        QCOMPARE(fieldStates(run.notebook()), run.savedFields.value(chosen));
    } else {
        // A file that did not open is never the current file.
        QVERIFY(run.window->fileName().isEmpty());
    }
}

void stepNew(Run& run)
{
    const bool discard = run.chance(60);
    run.prompts.saveChoices = {discard ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel};
    run.history << QStringLiteral("new discard %1").arg(discard);
    const bool wasModified = run.window->modified();
    run.window->findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
    if (!wasModified || discard) {
        Inquiry empty;
        FieldRules(empty).ResetFields();
        QCOMPARE(fieldStates(run.notebook()), fieldStates(empty));
        QVERIFY(run.window->fileName().isEmpty());
        QVERIFY(!run.window->modified());
    }
}

void stepClose(Run& run)
{
    // With unsaved input the question is answered Abbrechen: the window and every value stay.
    if (!run.window->modified()) {
        return;
    }
    run.prompts.saveChoices = {Prompts::SaveChoice::Cancel};
    run.history << QStringLiteral("close, Abbrechen");
    const QStringList before = fieldStates(run.notebook());
    run.window->close();
    QVERIFY(run.window->isVisible());
    QVERIFY(run.window->modified());
    QCOMPARE(fieldStates(run.notebook()), before);
}

// One random action; returns whether it was a file command (New, Open, Save, Save as), the only actions that may
// clear the modified flag.
bool step(Run& run)
{
    const int action = run.bounded(100);
    const auto count = qScopeGuard([&run] {
        if (!run.history.isEmpty()) {
            ++(*run.tally)[run.history.last().section(QLatin1Char(' '), 0, 0)];
        }
    });
    if (action < 30) {
        stepType(run);
    } else if (action < 42) {
        stepEditKey(run);
    } else if (action < 54) {
        stepPaste(run);
    } else if (action < 68) {
        stepClickButton(run);
    } else if (action < 76) {
        stepClickTab(run);
    } else if (action < 84) {
        stepSave(run);
        return true;
    } else if (action < 90) {
        stepOpen(run);
        return true;
    } else if (action < 94) {
        stepNew(run);
        return true;
    } else if (action < 97) {
        stepResize(run);
    } else {
        stepClose(run);
    }
    return false;
}

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

void TestWindowSoak::soak()
{
    const TestHome home;
    const int seconds = environmentNumber("LUMORA_SOAK_SECONDS", 0);
    const int stepsPerRun = environmentNumber("LUMORA_SOAK_STEPS", 300);
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    quint32 seed = quint32(environmentNumber("LUMORA_SOAK_SEED", 1));
    qint64 total = 0;
    QMap<QString, qint64> tally;

    do {
        Run run;
        run.tally = &tally;
        run.random.seed(seed);
        QVERIFY(run.dir.isValid());
        QFile foreign(run.dir.filePath(QStringLiteral("foreign.xml")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("<?xml version=\"1.0\"?>\r\n<html><body/></html>\r\n");
        foreign.close();
        QFile broken(run.dir.filePath(QStringLiteral("broken.xml")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<ANFRAGE xmlns=\"de.pexal.anfrage\" version=\"1.0\"><panel name=\"tsStamm\">");
        broken.close();

        TfrmLumora window(run.prompts, {QStringLiteral("lumora")});
        run.window = &window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        run.clean = fieldStates(run.notebook());

        for (int i = 0; i < stepsPerRun; ++i) {
            const bool wasModified = window.modified();
            const bool fileCommand = step(run);
            QCoreApplication::processEvents();
            const QStringList now = fieldStates(run.notebook());
            if (!fileCommand && !window.modified() && (wasModified || now != run.clean)) {
                QTest::qFail("a change of the fields left the modified flag clear", __FILE__, __LINE__);
            }
            if (QTest::currentTestFailed()) {
                qWarning().noquote() << "seed" << seed << "step" << i << "after:\n  "
                                     << run.history.mid(qMax(0, int(run.history.size()) - 12)).join("\n  ");
                return;
            }
            if (!window.modified()) {
                run.clean = now;
                // Nothing unsaved, nothing to recover: Save, New and Open remove the copy.
                QVERIFY2(QDir(RecoveryStore::defaultFolder()).entryList({QStringLiteral("*.xml")}).isEmpty(),
                         qPrintable(run.history.join(QLatin1Char('\n'))));
            }
            run.prompts.errors.clear();
            run.prompts.events.clear();
            run.prompts.confirmations.clear();
            run.prompts.saveQuestions.clear();
            run.prompts.savedMessages.clear();
            ++total;
        }
        // A last save and open give back the same fields.
        run.prompts.saveAnswers = {run.file(9)};
        run.prompts.confirmAnswers = {true};
        window.findChild<QAction*>(QStringLiteral("Speichernunter1"))->trigger();
        QVERIFY(!window.modified());
        const QStringList saved = readBackStates(run.notebook());
        run.prompts.openAnswers = {run.file(9)};
        window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
        QCOMPARE(fieldStates(run.notebook()), saved);
        if (seconds > 0) {
            std::printf("soak: seed %u done, %lld steps\n", seed, total);
            std::fflush(stdout);
        }
        ++seed;
    } while (seconds > 0 && !deadline.hasExpired());
    // Printed directly: the offscreen platform's warnings may have used up the test log's message budget.
    std::printf("soak: %lld steps, seeds %d to %u\n", total, environmentNumber("LUMORA_SOAK_SEED", 1), seed - 1);
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        std::printf("soak:   %-8s %lld\n", qPrintable(it.key()), it.value());
    }
}

QTEST_MAIN(TestWindowSoak)
#include "tst_windowsoak.moc"
