#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/uFrmLumora.h"
#include "core/Settings.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// What the window keeps across starts, in the settings of a home of the test's own: the recent files, the folder
// the file dialogs start in, and its own size and place. Each window stands for one start of the program.
class TestAcrossStarts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recentFilesAcrossStarts();
    void recentFilesKeepEight();
    void missingRecentFileLeavesTheList_data();
    void missingRecentFileLeavesTheList();
    void dialogsStartInTheFolderLastUsed();
    void windowKeepsItsPlace();
    void windowComesBackOntoTheScreen();

private:
    // An inquiry file with Ort ort.
    QString inquiryFile(const QString& name, const QString& ort);
    // The items of the menu "Zuletzt geöffnet" as the file menu shows them: "text|tooltip".
    static QStringList recentItems(TfrmLumora& window);
    static QAction* recentItem(TfrmLumora& window, int index);
    static void trigger(TfrmLumora& window, const char* command);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAcrossStarts::initTestCase()
{
    // Before anything reads the settings: Qt fixes their folder on first use.
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
#ifndef Q_OS_WIN
    QVERIFY2(lumoraSettings().fileName().startsWith(QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))),
             qPrintable(lumoraSettings().fileName()));
#endif
}

void TestAcrossStarts::init()
{
    lumoraSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestAcrossStarts::inquiryFile(const QString& name, const QString& ort)
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    Inquiry inquiry;
    FieldRules(inquiry).setText(Field::edStammOrt, ort);
    SaveInquiryFile(inquiry, path);
    return path;
}

QStringList TestAcrossStarts::recentItems(TfrmLumora& window)
{
    auto* datei = window.findChild<QMenu*>(QStringLiteral("Datei1"));
    emit datei->aboutToShow();
    auto* recent = window.findChild<QMenu*>(QStringLiteral("Zuletztgeffnet1"));
    QStringList items;
    for (QAction* action : recent->actions()) {
        items << action->text() + u'|' + action->toolTip();
    }
    if (!recent->menuAction()->isEnabled()) {
        items << QStringLiteral("(disabled)");
    }
    return items;
}

QAction* TestAcrossStarts::recentItem(TfrmLumora& window, int index)
{
    recentItems(window);
    return window.findChild<QMenu*>(QStringLiteral("Zuletztgeffnet1"))->actions().value(index);
}

void TestAcrossStarts::trigger(TfrmLumora& window, const char* command)
{
    window.findChild<QAction*>(QString::fromLatin1(command))->trigger();
}

// Files opened (from the dialog, the command line) and saved come back, the latest first, in the next start; a
// file of a foreign format was never an inquiry file and does not.
void TestAcrossStarts::recentFilesAcrossStarts()
{
    const QString a = inquiryFile(QStringLiteral("a.xml"), QStringLiteral("Aachen"));
    const QString b = inquiryFile(QStringLiteral("Müller & Söhne.xml"), QStringLiteral("Bonn"));
    const QString foreign = m_dir->filePath(QStringLiteral("fremd.xml"));
    {
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html/>");
    }
    const QString saved = m_dir->filePath(QStringLiteral("neu.xml"));
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora"), a});
        QCOMPARE(recentItems(window), (QStringList{"&1 a.xml|" + QDir::toNativeSeparators(a)}));
        prompts.openAnswers = {b, foreign};
        trigger(window, "ffnen1");
        trigger(window, "ffnen1");
        prompts.saveAnswers = {saved};
        trigger(window, "Speichern1");
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QCOMPARE(recentItems(window), (QStringList{"&1 neu.xml|" + QDir::toNativeSeparators(saved),
                                               "&2 Müller && Söhne.xml|" + QDir::toNativeSeparators(b),
                                               "&3 a.xml|" + QDir::toNativeSeparators(a)}));

    // An item opens its file as Open does, and comes first.
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    prompts.saveChoices = {Prompts::SaveChoice::Discard};
    recentItem(window, 1)->trigger();
    QCOMPARE(prompts.saveQuestions.size(), 1);
    QCOMPARE(window.fileName(), b);
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Bonn"));
    QVERIFY(!window.modified());
    QCOMPARE(recentItems(window).value(0), "&1 Müller && Söhne.xml|" + QDir::toNativeSeparators(b));
    QCOMPARE(recentItems(window).size(), 3);
}

void TestAcrossStarts::recentFilesKeepEight()
{
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        files << inquiryFile(QStringLiteral("anfrage%1.xml").arg(i), QString::number(i));
    }
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        QCOMPARE(recentItems(window), QStringList{QStringLiteral("(disabled)")});
        for (const QString& file : files) {
            prompts.openAnswers = {file};
            trigger(window, "ffnen1");
        }
        // Opened again, a file moves up and is not listed twice.
        prompts.openAnswers = {files[4]};
        trigger(window, "ffnen1");
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QStringList names;
    for (const QString& item : recentItems(window)) {
        names << item.section(u'|', 0, 0);
    }
    QCOMPARE(names, (QStringList{"&1 anfrage5.xml", "&2 anfrage10.xml", "&3 anfrage9.xml", "&4 anfrage8.xml",
                                 "&5 anfrage7.xml", "&6 anfrage6.xml", "&7 anfrage4.xml", "&8 anfrage3.xml"}));
}

void TestAcrossStarts::missingRecentFileLeavesTheList_data()
{
    QTest::addColumn<QString>("inPlace"); // what takes the file's place: "" for nothing
    QTest::addColumn<QString>("message"); // %1: the file
    QTest::newRow("gone") << ""
                          << "Die Datei %1 gibt es nicht mehr. Sie wurde aus der Liste entfernt.";
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << "pipe"
                            << "Die Datei %1 ist keine gewöhnliche Datei. Sie wurde aus der Liste entfernt.";
#endif
    QTest::newRow("a folder") << "folder"
                              << "Die Datei %1 ist keine gewöhnliche Datei. Sie wurde aus der Liste entfernt.";
}

// A file that is gone, or is no file any more, says so and leaves the list; the inquiry shown is not given up for it,
// and a pipe is never opened (it would keep the window waiting).
void TestAcrossStarts::missingRecentFileLeavesTheList()
{
    QFETCH(QString, inPlace);
    QFETCH(QString, message);
    const QString a = inquiryFile(QStringLiteral("a.xml"), QStringLiteral("Aachen"));
    const QString b = inquiryFile(QStringLiteral("b.xml"), QStringLiteral("Bonn"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.openAnswers = {a, b};
    trigger(window, "ffnen1");
    trigger(window, "ffnen1");
    QVERIFY(QFile::remove(a));
#ifdef Q_OS_UNIX
    if (inPlace == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(a).constData(), 0600), 0);
    }
#endif
    if (inPlace == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(a));
    }
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    prompts.errors.clear();

    recentItem(window, 1)->trigger();

    QCOMPARE(prompts.errors, QStringList{message.arg(QDir::toNativeSeparators(a))});
    QVERIFY(prompts.saveQuestions.isEmpty());
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Typed"));
    QCOMPARE(window.fileName(), b);
    QCOMPARE(recentItems(window), (QStringList{"&1 b.xml|" + QDir::toNativeSeparators(b)}));
}

// The first time in the documents folder; then where the last file was chosen, opened or saved, also after a
// restart. A file name, when there is one, still comes first.
void TestAcrossStarts::dialogsStartInTheFolderLastUsed()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString opened = inquiryFile(QStringLiteral("eingang/a.xml"), QStringLiteral("Aachen"));
    const QString savedFolder = m_dir->filePath(QStringLiteral("ausgang"));
    QVERIFY(QDir().mkpath(savedFolder));
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        prompts.openAnswers = {opened};
        trigger(window, "ffnen1");
        prompts.saveAnswers = {std::nullopt};
        trigger(window, "Neu1");
        trigger(window, "Speichern1");
        QCOMPARE(prompts.openStarts, QStringList{QString()});
        QCOMPARE(prompts.openFolders, QStringList{documents});
        QCOMPARE(prompts.saveFolders, QStringList{QFileInfo(opened).absolutePath()});
    }
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        prompts.openAnswers = {std::nullopt};
        trigger(window, "ffnen1");
        QCOMPARE(prompts.openFolders, QStringList{QFileInfo(opened).absolutePath()});
        // A name typed in a dialog that is then not saved (the overwrite question answered No) still moves the
        // dialogs to its folder.
        const QString existing = inquiryFile(QStringLiteral("ausgang/b.xml"), QStringLiteral("Bonn"));
        prompts.saveAnswers = {existing};
        prompts.confirmAnswers = {false};
        trigger(window, "Speichern1");
    }
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        prompts.openAnswers = {std::nullopt};
        trigger(window, "ffnen1");
        QCOMPARE(prompts.openFolders, QStringList{QFileInfo(savedFolder).absoluteFilePath()});
    }
    // A folder that is gone sends the dialogs back to the documents.
    QVERIFY(QDir(savedFolder).removeRecursively());
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.saveAnswers = {std::nullopt};
    trigger(window, "Speichern1");
    QCOMPARE(prompts.saveFolders, QStringList{documents});
}

void TestAcrossStarts::windowKeepsItsPlace()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed;
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A place that lies wholly within the screen's free area, frame included: one sticking out is brought back.
        const QSize size = window.size().boundedTo(available.size() - QSize(100, 120)).expandedTo(window.minimumSize());
        // Below the height of a title bar, which Qt keeps on the screen.
        window.setGeometry(QRect(available.topLeft() + QPoint(20, 60), size + QSize(30, 0)));
        QTRY_COMPARE(window.size(), size + QSize(30, 0));
        placed = window.geometry();
        QVERIFY(window.close());
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.geometry(), placed);
}

// A place on a screen that is no longer there (here: far beyond the screen's edge) is not kept: the window comes
// back where it can be seen.
void TestAcrossStarts::windowComesBackOntoTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(available.topLeft() + QPoint(5000, 4000));
        QTRY_VERIFY(window.pos().x() > available.right());
        QVERIFY(window.close());
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(available.contains(window.frameGeometry().topLeft()),
             qPrintable(QStringLiteral("%1,%2").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())));
}

QTEST_MAIN(TestAcrossStarts)
#include "tst_acrossstarts.moc"
