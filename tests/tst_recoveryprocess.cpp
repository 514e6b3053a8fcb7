#include "InquiryTestSupport.h"

#include "file/InquiryReader.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString offerTitle = QStringLiteral("^Anfrage wiederherstellen$");

} // namespace

// The recovery cycle of the real program: type into a field, wait for the copy, kill the program with SIGKILL,
// start it again and answer the offer with Return (Wiederherstellen), Esc (keep the copy) or Alt+V (Verwerfen), as a
// user would. Needs an X server and
// xdotool; CTest runs it under xvfb-run.
class TestRecoveryProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void jaRestoresFieldsAndFile();
    void escKeepsCopyVerwerfenDeletes();

private:
    QProcess* start(const QStringList& arguments = {});
    // The visible window of that program whose title matches the pattern, or "" when none shows within 10 s.
    QString waitForWindow(QProcess* program, const QString& titlePattern);
    // Whether a visible window of that program has a title that matches the pattern just now.
    bool shows(QProcess* program, const QString& titlePattern);
    // Answers the offer with keys and waits until it has gone.
    void answerOffer(QProcess* program, const QString& keys);
    QString xdotool(const QStringList& arguments);
    void typeInto(const QString& window, const QString& keys, const QString& text);
    QStringList copies() const;
    bool waitForCopy();
    void killHard(QProcess* program);

    QString m_xdotool;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QProcess*> m_programs;
};

void TestRecoveryProcess::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X server (run through CTest under xvfb-run)");
    }
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!m_xdotool.isEmpty(), "xdotool is missing (scripts/install-deps installs it)");
}

void TestRecoveryProcess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), m_dir->filePath("bound.xml")));
}

void TestRecoveryProcess::cleanup()
{
    for (QProcess* program : std::as_const(m_programs)) {
        program->kill();
        program->waitForFinished();
        delete program;
    }
    m_programs.clear();
}

QProcess* TestRecoveryProcess::start(const QStringList& arguments)
{
    auto* program = new QProcess;
    m_programs << program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(LUMORA_PROGRAM), arguments);
    program->waitForStarted();
    return program;
}

QString TestRecoveryProcess::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(m_xdotool, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString TestRecoveryProcess::waitForWindow(QProcess* program, const QString& titlePattern)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--sync"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(program->processId()),
                    QStringLiteral("--name"), titlePattern})
        .section(QLatin1Char('\n'), 0, 0);
}

bool TestRecoveryProcess::shows(QProcess* program, const QString& titlePattern)
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(program->processId()), QStringLiteral("--name"),
                     titlePattern})
                .isEmpty();
}

void TestRecoveryProcess::answerOffer(QProcess* program, const QString& keys)
{
    const QString box = waitForWindow(program, offerTitle);
    QVERIFY2(!box.isEmpty(), "no recovery offer");
    typeInto(box, keys, QString());
    QVERIFY(QTest::qWaitFor([&] { return !shows(program, offerTitle); }, 10000));
}

void TestRecoveryProcess::typeInto(const QString& window, const QString& keys, const QString& text)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    if (!keys.isEmpty()) {
        xdotool({QStringLiteral("key"), keys});
    }
    if (!text.isEmpty()) {
        xdotool({QStringLiteral("type"), text});
    }
}

QStringList TestRecoveryProcess::copies() const
{
    return QDir(m_dir->filePath(QStringLiteral("data/Lumora/recovery"))).entryList({"*.xml"}, QDir::Files);
}

bool TestRecoveryProcess::waitForCopy()
{
    // The copy is due 5 s after the last keystroke.
    return QTest::qWaitFor([this] { return !copies().isEmpty(); }, 10000);
}

void TestRecoveryProcess::killHard(QProcess* program)
{
    program->kill(); // SIGKILL: nothing of the program runs any more
    QVERIFY(program->waitForFinished());
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
}

void TestRecoveryProcess::jaRestoresFieldsAndFile()
{
    const QString bound = m_dir->filePath(QStringLiteral("bound.xml"));
    QProcess* first = start({bound});
    const QString window = waitForWindow(first, QStringLiteral("^Anfragen an das Talvor"));
    QVERIFY(!window.isEmpty());
    // The institution field has the focus at start.
    typeInto(window, QStringLiteral("ctrl+a"), QStringLiteral("Neue Klinik"));
    QVERIFY(waitForCopy());
    killHard(first);

    QProcess* second = start();
    answerOffer(second, QStringLiteral("Return"));
    const QString restored = waitForWindow(second, QStringLiteral("^Anfragen an das Talvor"));
    QVERIFY(!restored.isEmpty());
    // The restored input is not saved yet: the title marks it. The window shows before the offer, and names the file
    // once the restored inquiry is bound to it (its lock written), a moment after the offer has gone.
    QTRY_COMPARE_WITH_TIMEOUT(xdotool({QStringLiteral("getwindowname"), restored}),
                              QStringLiteral("Anfragen an das Talvor : bound.xml*"), 10000);

    // Datei > Speichern writes the restored inquiry to its file without a dialog, and the copy goes.
    const QByteArray before = readFixture(QStringLiteral("check/complete.xml"));
    typeInto(restored, QStringLiteral("alt+d"), QString());
    xdotool({QStringLiteral("key"), QStringLiteral("s")});
    QVERIFY(QTest::qWaitFor(
        [&] {
            QFile file(bound);
            return file.open(QIODevice::ReadOnly) && file.readAll() != before;
        },
        10000));
    QVERIFY(QTest::qWaitFor([this] { return copies().isEmpty(); }, 5000));

    Inquiry saved;
    FieldRules(saved).ResetFields();
    LoadInquiryFile(saved, bound);
    Inquiry original;
    FieldRules(original).ResetFields();
    LoadInquiryFile(original, fixturePath(QStringLiteral("check/complete.xml")));
    FieldRules(original).setText(Field::edStammInstitution, QStringLiteral("Neue Klinik"));
    QCOMPARE(fieldStates(saved), fieldStates(original));

    // Saved, it closes without a question.
    typeInto(restored, QStringLiteral("alt+d"), QString());
    xdotool({QStringLiteral("key"), QStringLiteral("b")});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
}

void TestRecoveryProcess::escKeepsCopyVerwerfenDeletes()
{
    QProcess* first = start();
    const QString window = waitForWindow(first, QStringLiteral("^Anfragen an das Talvor"));
    QVERIFY(!window.isEmpty());
    typeInto(window, QString(), QStringLiteral("Kassel"));
    QVERIFY(waitForCopy());

    // A second program running at the same time does not take the first one's copy.
    QProcess* other = start();
    const QString otherWindow = waitForWindow(other, QStringLiteral("^Anfragen an das Talvor"));
    QVERIFY(!otherWindow.isEmpty());
    // An offer would show right after the window.
    QTest::qWait(1000);
    QVERIFY(!shows(other, offerTitle));
    QCOMPARE(copies().size(), 1);
    typeInto(otherWindow, QStringLiteral("alt+d"), QString());
    xdotool({QStringLiteral("key"), QStringLiteral("b")});
    QVERIFY(other->waitForFinished(10000));
    QCOMPARE(copies().size(), 1);

    killHard(first);
    // Esc leaves the copy for the next start; the window starts empty and closes without a question.
    for (const QString& answer : {QStringLiteral("Escape"), QStringLiteral("alt+v")}) {
        QProcess* next = start();
        answerOffer(next, answer);
        const QString fresh = waitForWindow(next, QStringLiteral("^Anfragen an das Talvor"));
        QVERIFY(!fresh.isEmpty());
        QCOMPARE(xdotool({QStringLiteral("getwindowname"), fresh}), QStringLiteral("Anfragen an das Talvor"));
        QCOMPARE(copies().size(), answer == QLatin1String("Escape") ? 1 : 0);
        typeInto(fresh, QStringLiteral("alt+d"), QString());
        xdotool({QStringLiteral("key"), QStringLiteral("b")});
        QVERIFY(next->waitForFinished(10000));
    }
}

QTEST_MAIN(TestRecoveryProcess)
#include "tst_recoveryprocess.moc"
