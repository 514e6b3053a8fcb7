#include "mail/WindowsMailClient.h"
#include "mail/XdgEmailClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(MailResult)
Q_DECLARE_METATYPE(MailMessage)

namespace {

// A stand-in for a mail program: logs its arguments, one per NUL-terminated record, to $FAKE_MAIL_LOG once it has
// slept $FAKE_MAIL_SLEEP seconds, and ends with $FAKE_MAIL_EXIT.
const QByteArray fakeScript = "#!/bin/sh\n"
                              "sleep \"${FAKE_MAIL_SLEEP:-0}\"\n"
                              "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done >\"$FAKE_MAIL_LOG\"\n"
                              "exit \"${FAKE_MAIL_EXIT:-0}\"\n";

QStringList readLog(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    arguments.removeLast();
    return arguments;
}

} // namespace

// The mail programs as real processes: what they receive and how their exit codes are read.
class TestMailProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xdgEmail_data();
    void xdgEmail();
    void xdgEmailMissing();
    void stillRunningIsNoSuccess();
    void windowsHelper_data();
    void windowsHelper();

private:
    MailResult sendAndWait(MailClient& client, const MailMessage& message);
    MailMessage message() const;

    QTemporaryDir m_dir;
    QString m_log;
};

void TestMailProcess::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP(
        "The stand-in mail program is a shell script; lumora-mail.exe is tested by tests/windows/mail-helper-test.sh");
#endif
    qRegisterMetaType<MailResult>();
    qRegisterMetaType<MailMessage>();
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
    for (const QString& name : {QStringLiteral("bin/xdg-email"), QStringLiteral("lumora-mail")}) {
        QFile script(m_dir.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(fakeScript);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The fake comes first on PATH; the locale is plain C, under which xdg-email without --utf8 cuts what is not
    // ASCII.
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
    qputenv("LANG", "C");
    qunsetenv("LC_ALL");
    m_log = m_dir.filePath(QStringLiteral("log"));
    qputenv("FAKE_MAIL_LOG", QFile::encodeName(m_log));
}

MailMessage TestMailProcess::message() const
{
    MailMessage message;
    message.to = QStringLiteral("anfragen@talvor.example");
    message.subject = QStringLiteral("Anfrage an das Talvor: Klinikum Süd – Größe & Maß");
    message.body = QStringLiteral("Sehr geehrte Damen und Herren,\n\nanbei „Anfrage-Klinikum-Sued-2026-12-18.xml“.");
    message.attachment = m_dir.filePath(QStringLiteral("Anfrage-Klinikum-Sued-2026-12-18.xml"));
    return message;
}

MailResult TestMailProcess::sendAndWait(MailClient& client, const MailMessage& message)
{
    QFile::remove(m_log);
    QSignalSpy finished(&client, &MailClient::finished);
    client.send(message);
    if (!finished.wait(10000)) {
        return {MailOutcome::Failed, -999};
    }
    if (finished.first().first().value<MailMessage>().attachment != message.attachment) {
        return {MailOutcome::Failed, -998};
    }
    return finished.first().at(1).value<MailResult>();
}

void TestMailProcess::xdgEmail_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("outcome");

    QTest::newRow("0 done") << 0 << int(MailOutcome::HandedOver);
    QTest::newRow("2 attachment missing") << 2 << int(MailOutcome::AttachmentFailed);
    QTest::newRow("3 no handler") << 3 << int(MailOutcome::NoMailProgram);
    QTest::newRow("4 mail program failed") << 4 << int(MailOutcome::Failed);
    QTest::newRow("5 unreadable") << 5 << int(MailOutcome::AttachmentFailed);
}

void TestMailProcess::xdgEmail()
{
    QFETCH(int, exitCode);
    QFETCH(int, outcome);

    qputenv("FAKE_MAIL_EXIT", QByteArray::number(exitCode));
    XdgEmailClient client;
    const MailMessage sent = message();
    const MailResult result = sendAndWait(client, sent);
    QCOMPARE(int(result.outcome), outcome);
    if (result.outcome == MailOutcome::Failed) {
        QCOMPARE(result.code, exitCode);
    }
    QCOMPARE(readLog(m_log), (QStringList{"--utf8", "--subject", sent.subject, "--body", sent.body, "--attach",
                                          sent.attachment, sent.to}));
}

// Without xdg-email (xdg-utils not installed) the user is offered to send by hand.
void TestMailProcess::xdgEmailMissing()
{
    XdgEmailClient client(nullptr, 5s, QStringLiteral("lumora-no-such-xdg-email"));
    QCOMPARE(int(sendAndWait(client, message()).outcome), int(MailOutcome::NoMailProgram));
}

// xdg-email that waits for the mail program to quit: once it has run for the patience it is reported as still
// running, never as done, and its failure that comes later is still reported. It is never killed, also not once the
// client is gone.
void TestMailProcess::stillRunningIsNoSuccess()
{
    qputenv("FAKE_MAIL_EXIT", "3");
    qputenv("FAKE_MAIL_SLEEP", "2");
    const auto awake = qScopeGuard([] { qunsetenv("FAKE_MAIL_SLEEP"); });
    QFile::remove(m_log);
    {
        XdgEmailClient client(nullptr, 300ms);
        QSignalSpy stillRunning(&client, &MailClient::stillRunning);
        QSignalSpy finished(&client, &MailClient::finished);
        client.send(message());
        QVERIFY(stillRunning.wait(10000));
        QCOMPARE(finished.size(), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(int(finished.first().at(1).value<MailResult>().outcome), int(MailOutcome::NoMailProgram));
        QCOMPARE(stillRunning.size(), 1);
    }
    QFile::remove(m_log);
    {
        XdgEmailClient client(nullptr, 300ms);
        QSignalSpy stillRunning(&client, &MailClient::stillRunning);
        client.send(message());
        QVERIFY(stillRunning.wait(10000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_log) && readLog(m_log).size() == 8, 10000);
}

// lumora-mail ends with a MAPI code, read as the window reads it on Windows.
void TestMailProcess::windowsHelper_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("outcome");

    QTest::newRow("0 success") << 0 << int(MailOutcome::HandedOver);
    QTest::newRow("1 user abort") << 1 << int(MailOutcome::Cancelled);
    QTest::newRow("2 failure") << 2 << int(MailOutcome::Failed);
    QTest::newRow("3 login failure") << 3 << int(MailOutcome::NoMailProgram);
    QTest::newRow("11 attachment not found") << 11 << int(MailOutcome::AttachmentFailed);
    QTest::newRow("12 attachment open failure") << 12 << int(MailOutcome::AttachmentFailed);
    QTest::newRow("26 no mail program") << 26 << int(MailOutcome::NoMailProgram);
    QTest::newRow("27 no Unicode") << 27 << int(MailOutcome::NoMailProgram);
}

void TestMailProcess::windowsHelper()
{
    QFETCH(int, exitCode);
    QFETCH(int, outcome);

    qputenv("FAKE_MAIL_EXIT", QByteArray::number(exitCode));
    WindowsMailClient client(nullptr, m_dir.filePath(QStringLiteral("lumora-mail")));
    const MailMessage sent = message();
    const MailResult result = sendAndWait(client, sent);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(readLog(m_log), (QStringList{"--to", sent.to, "--subject", sent.subject, "--body",
                                          QString(sent.body).replace("\n", "\r\n"), "--attach",
                                          QDir::toNativeSeparators(sent.attachment)}));
}

QTEST_GUILESS_MAIN(TestMailProcess)
#include "tst_mailprocess.moc"
