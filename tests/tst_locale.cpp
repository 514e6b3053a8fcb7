#include "PrintTestSupport.h"
#include "app/LocaleFileModel.h"
#include "app/QtPrompts.h"
#include "core/GermanLocale.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PrintContext.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Dates and numbers follow the system's locale, and German where the system has none (C, POSIX). The tests run
// with LC_ALL=C.UTF-8, so they see the German side; the choice itself is tested for every kind of locale. Windows
// always has a locale of its own: there the tests run on a German one, whose short dates have four-digit years.
namespace {
#ifdef Q_OS_WIN
const QLocale::Language SystemLanguage = QLocale::German;
const QString Date = QStringLiteral("16.12.2026");
#else
const QLocale::Language SystemLanguage = QLocale::C;
const QString Date = QStringLiteral("16.12.26");
#endif
} // namespace

class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void localeChosen_data();
    void localeChosen();
    void printDateInGermanWithoutSystemLocale();
    void fileListShowsGermanSizesAndDates();
    void fileDialogsUseTheGermanFileList();
};

void TestLocale::initTestCase()
{
    QCOMPARE(QLocale::system().language(), SystemLanguage);
    useGermanWithoutSystemLocale();
}

void TestLocale::cleanupTestCase()
{
    QLocale::setDefault(QLocale::system());
}

void TestLocale::localeChosen_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("C") << QLocale::c() << QStringLiteral("de_DE");
    QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << QStringLiteral("de_DE");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("de_DE");
    QTest::newRow("Austrian") << QLocale(QLocale::German, QLocale::Austria) << QStringLiteral("de_AT");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("en_US");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QStringLiteral("fr_FR");
}

void TestLocale::localeChosen()
{
    QFETCH(QLocale, system);
    QFETCH(QString, chosen);
    QCOMPARE(localeForDatesAndNumbers(system).name(), chosen);
}

void TestLocale::printDateInGermanWithoutSystemLocale()
{
    Inquiry form;
    RecordingDevice device(a4At254());
    TDrawHelper helper;
    TPrintContext context(device, form, helper, [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 5)); });
    context.ReadPageMetrics();
    device.beginDoc(QString());
    context.Printing = true;
    context.PageNo = 1;
    context.PageCount = 1;
    context.PrintPageFooter();
    QVERIFY2(device.texts().contains(QStringLiteral("gedruckt am: ") + Date), qPrintable(device.texts().join('|')));
}

void TestLocale::fileListShowsGermanSizesAndDates()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("anfrage.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();
    const QDateTime modified(QDate(2026, 12, 16), QTime(7, 30));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel files;
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    files.setRootPath(dir.path());
    QVERIFY(loaded.wait());
    LocaleFileModel shown;
    shown.setSourceModel(&files);
    const QModelIndex index = shown.mapFromSource(files.index(file.fileName()));
    QTRY_VERIFY(files.size(files.index(file.fileName())) == 1536);

    QCOMPARE(shown.index(index.row(), 0, index.parent()).data().toString(), QStringLiteral("anfrage.xml"));
    QCOMPARE(shown.index(index.row(), 1, index.parent()).data().toString(), QStringLiteral("1,50 KiB"));
    QCOMPARE(shown.index(index.row(), 3, index.parent()).data().toString(), Date + QStringLiteral(" 07:30"));
}

void TestLocale::fileDialogsUseTheGermanFileList()
{
#ifdef Q_OS_WIN
    QSKIP("Windows always has a locale, which Qt's file list follows");
#endif
    QtPrompts prompts;
    for (const bool save : {false, true}) {
        bool german = false;
        QTimer::singleShot(0, [&german] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            german = qobject_cast<LocaleFileModel*>(dialog->proxyModel()) != nullptr;
            dialog->reject();
        });
        const std::optional<QString> chosen =
            save ? prompts.saveFileName(QString(), QString()) : prompts.openFileName(QString(), QString());
        QVERIFY(!chosen);
        QVERIFY(german);
    }
}

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
