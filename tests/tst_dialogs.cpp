#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "app/ufrmInfo.h"
#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "form/RequiredFieldLists.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

// Runs inspect on the modal dialog that opens next, then closes it.
void onNextDialog(const std::function<void(QDialog*)>& inspect)
{
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no dialog opened");
        }
        inspect(dialog);
        dialog->reject();
    });
}

// The completeness message of an empty inquiry: the longest one there is.
QString longestMessage()
{
    AnfrageNotebook notebook;
    notebook.ResetFields();
    notebook.memo(u"memDokumente")->setPlainText(QStringLiteral("Befund"));
    RequiredFieldLists lists;
    BuildRequiredFieldLists(notebook, lists);
    return CheckRequiredFields(notebook, lists);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void completenessMessageFitsTheScreen();
    void infoDialogShowsItsWholeText_data();
    void infoDialogShowsItsWholeText();
    void infoDialogCaption();
    void startMessageBelongsToTheWindow();
    void printerSetupDoesNotSayPrint();
};

// Every line of the message is shown whole within the box, the box within the screen (1280 pixels wide under the
// X server of the tests, 800 offscreen); a line too long for it wraps under its own indent.
void TestDialogs::completenessMessageFitsTheScreen()
{
    const QString message = longestMessage();
    QVERIFY(message.contains(QStringLiteral("anonymisiert")));
    QWidget window;
    window.resize(661, 727);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCOMPARE(window.screen()->geometry().width(), 1280);
    }

    bool inspected = false;
    onNextDialog([&](QDialog* dialog) {
        inspected = true;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(box->width() <= screen.width(), qPrintable(QString::number(box->width())));
        QVERIFY(box->rect().contains(label->geometry()));

        // The label's text laid out as the label lays it out, at the label's width.
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        document.setTextWidth(label->contentsRect().width());
        QCOMPARE(document.toPlainText(), QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY2(document.idealWidth() <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(document.idealWidth()).arg(label->contentsRect().width())));
        QVERIFY(document.size().height() <= label->contentsRect().height() + 1);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            for (int i = 1; i < layout->lineCount(); ++i) {
                // A wrapped line goes on right of its item mark, not under it.
                QVERIFY2(layout->lineAt(i).x() > layout->lineAt(0).x(), qPrintable(block.text()));
            }
        }
    });
    QtPrompts prompts(&window);
    prompts.error(message);
    QVERIFY(inspected);
}

void TestDialogs::infoDialogShowsItsWholeText_data()
{
    QTest::addColumn<int>("pointSize"); // of the dialog's font; the title line keeps its own
    QTest::newRow("default font") << 0;
    QTest::newRow("large font") << 16;
}

void TestDialogs::infoDialogShowsItsWholeText()
{
    QFETCH(int, pointSize);
    TfrmInfo info;
    if (pointSize > 0) {
        QFont font = info.font();
        font.setPointSize(pointSize);
        info.setFont(font);
    }
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    auto* title = info.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Anfragen an das Talvor Version 1.03"));
    for (QWidget* widget : info.findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        QVERIFY2(widget->width() >= widget->sizeHint().width() && widget->height() >= widget->sizeHint().height(),
                 qPrintable(widget->objectName()));
        QVERIFY(info.rect().contains(widget->geometry()));
    }
}

// The Info dialog of the window's menu, as the real prompts show it: the window's modal child, with its caption
// every time it opens.
void TestDialogs::infoDialogCaption()
{
    QtPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    for (int round = 0; round < 2; ++round) {
        QString caption;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, &window, [&caption, &parent] {
            auto* dialog = qobject_cast<TfrmInfo*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            parent = dialog->parentWidget();
            dialog->setWindowTitle(QStringLiteral("changed"));
            dialog->accept();
        });
        window.findChild<QAction*>(QStringLiteral("Info2"))->trigger();
        QCOMPARE(caption, QStringLiteral("Anfragen an das Talvor Info"));
        QCOMPARE(parent, &window);
    }
    QVERIFY(!window.modified());
}

// A message of the start sequence already has the window as its parent, as every later one has: it is centred on
// the window and stays in front of it.
void TestDialogs::startMessageBelongsToTheWindow()
{
    QTemporaryDir dir;
    QtPrompts prompts;
    QWidget* parent = nullptr;
    QString text;
    onNextDialog([&](QDialog* dialog) {
        parent = dialog->parentWidget();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            text = box->text();
        }
    });
    TfrmLumora window(prompts, {QStringLiteral("lumora"), dir.filePath(QStringLiteral("fehlt.xml"))});
    QVERIFY2(text.contains(QStringLiteral("exisitiert nicht")), qPrintable(text));
    QCOMPARE(parent, &window);
}

void TestDialogs::printerSetupDoesNotSayPrint()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own print dialog, which no test can answer");
#endif
    QPrinter printer;
    QString confirm;
    QString title;
    onNextDialog([&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        confirm = buttons->button(QDialogButtonBox::Ok)->text();
    });
    QtPrompts prompts;
    QVERIFY(!prompts.printerSetup(printer));
    QCOMPARE(title, QStringLiteral("Druckereinrichtung"));
    QCOMPARE(confirm, QStringLiteral("OK"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
