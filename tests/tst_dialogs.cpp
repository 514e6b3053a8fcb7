#include "DialogAnswers.h"
#include "InquiryTestSupport.h"
#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "app/ufrmInfo.h"
#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/RequiredFieldLists.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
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
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    FieldRules(notebook).setText(Field::memDokumente, QStringLiteral("Befund"));
    RequiredFieldLists lists;
    BuildRequiredFieldLists(lists);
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
    void printDialogSpeaksOfSheets();
    void saveQuestionBox_data();
    void saveQuestionBox();
    void saveQuestionKeysInTheWindow_data();
    void saveQuestionKeysInTheWindow();
    void savedMessageIsAWarning();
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

// Qt's dialog counts pages; the line above its range says that here they are sheets, all seven of them. Printing to
// a file suggests the PDF name it is given.
void TestDialogs::printDialogSpeaksOfSheets()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own print dialog, which no test can answer");
#endif
    QPrinter printer;
    QString note;
    bool noteOnTop = false;
    QString fileName;
    int lastSheet = 0;
    int offered = 0;
    onNextDialog([&](QDialog* dialog) {
        auto* line = dialog->findChild<QLabel*>(QStringLiteral("lblBereich"));
        QVERIFY(line);
        note = line->text();
        noteOnTop = dialog->layout()->indexOf(line) == 0;
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file);
        fileName = file->text();
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        QVERIFY(to);
        lastSheet = to->maximum();
        offered = to->value();
    });
    QtPrompts prompts;
    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("Anfrage Müller.pdf"));
    QVERIFY(!prompts.printDialog(printer, pdf));
    QCOMPARE(note, QStringLiteral("Bereich: Formblätter 1 bis 7; Auswahl = aktuelles Formblatt"));
    QVERIFY(noteOnTop);
    QCOMPARE(fileName, QDir::toNativeSeparators(pdf));
    QCOMPARE(lastSheet, 7);
    QCOMPARE(offered, 7);
}

// The question before unsaved input is lost: Speichern is the default button, which Enter presses; Esc and the
// close box cancel; Alt+V discards.
void TestDialogs::saveQuestionBox_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Prompts::SaveChoice>("choice");
    QTest::newRow("Enter") << "Return" << Prompts::SaveChoice::Save;
    QTest::newRow("Esc") << "Escape" << Prompts::SaveChoice::Cancel;
    QTest::newRow("close box") << "close" << Prompts::SaveChoice::Cancel;
    QTest::newRow("Alt+V") << "Alt+V" << Prompts::SaveChoice::Discard;
}

void TestDialogs::saveQuestionBox()
{
    QFETCH(QString, action);
    QFETCH(Prompts::SaveChoice, choice);
    const QString question =
        QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?");
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QString focused;
    DialogAnswers answers({[&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), question);
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->parentWidget(), &window);
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        focused = qobject_cast<QPushButton*>(box->focusWidget()) ? box->focusWidget()->property("text").toString()
                                                                 : QString();
        if (action == QLatin1String("close")) {
            box->close();
        } else if (action == QLatin1String("Alt+V")) {
            // A button's mnemonic works in the active window only, and clicks the button after a moment. On a busy
            // machine the parent can hold the activation for a moment longer, and a mnemonic pressed then is lost:
            // press again until the box answers.
            for (int attempt = 0; attempt < 5 && box->isVisible(); ++attempt) {
                box->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(box));
                press(box, Qt::Key_V, Qt::AltModifier);
                if (QTest::qWaitFor([box] { return !box->isVisible(); }, 1000)) {
                    break;
                }
            }
            QVERIFY(!box->isVisible());
        } else {
            press(box, action == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
        }
    }});
    QtPrompts prompts(&window);
    QCOMPARE(prompts.askToSave(question), choice);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Bestätigen")});
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"), "Abbrechen"}));
    QCOMPARE(defaultButton, QStringLiteral("&Speichern"));
    QCOMPARE(focused, QStringLiteral("&Speichern"));
    QCOMPARE(escapeButton, QStringLiteral("Abbrechen"));
}

// The window with the real prompts, closed with unsaved input: Enter in the question saves a bound inquiry and the
// window closes; without a file it opens the save dialog, and cancelling that keeps the window. Esc changes nothing.
void TestDialogs::saveQuestionKeysInTheWindow_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("saveDialog"); // whether the save dialog opened after the question (and was cancelled)
    QTest::addColumn<bool>("closed");
    QTest::newRow("bound, Enter") << true << Qt::Key_Return << false << true;
    QTest::newRow("bound, Esc") << true << Qt::Key_Escape << false << false;
    QTest::newRow("no file, Esc") << false << Qt::Key_Escape << false << false;
    QTest::newRow("no file, Enter, dialog cancelled") << false << Qt::Key_Return << true << false;
}

void TestDialogs::saveQuestionKeysInTheWindow()
{
    QFETCH(bool, bound);
    QFETCH(Qt::Key, key);
    QFETCH(bool, saveDialog);
    QFETCH(bool, closed);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.xml"));
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readFixture(QStringLiteral("check/complete.xml"));
    QtPrompts prompts;
    QStringList arguments{QStringLiteral("lumora")};
    if (bound) {
        arguments << file;
    }
    TfrmLumora window(prompts, arguments);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit* ort = window.pcAnfrage()->edit(Field::edStammOrt);
    ort->setText(QStringLiteral("β-Blocker ≥ 75"));

    bool fileDialog = false;
    DialogAnswers answers({[key](QDialog* box) { press(box, key); },
                           [&fileDialog](QDialog* dialog) { fileDialog = qobject_cast<QFileDialog*>(dialog); }});
    window.close();
    QCOMPARE(answers.titles.value(0), QStringLiteral("Bestätigen"));
    QCOMPARE(answers.titles.size(), saveDialog ? 2 : 1);
    QCOMPARE(fileDialog, saveDialog);
    QCOMPARE(!window.isVisible(), closed);
    QCOMPARE(window.modified(), !closed);
    QCOMPARE(ort->text(), QStringLiteral("β-Blocker ≥ 75"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray after = written.readAll();
    if (closed) {
        QVERIFY(after.contains("<Text>β-Blocker ≥ 75</Text>"));
    } else {
        QCOMPARE(after, before);
    }
}

// After a save the completeness message is a warning that says so; its lines are the check's own.
void TestDialogs::savedMessageIsAWarning()
{
    QString message = longestMessage();
    message =
        QStringLiteral("Die Anfrage wurde gespeichert. Noch nicht ausgefüllt:") + message.mid(message.indexOf('\r'));
    QWidget window;
    window.resize(661, 727);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    DialogAnswers answers({[&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        QTextDocument document;
        document.setHtml(box->text());
        text = document.toPlainText();
        press(box, Qt::Key_Return);
    }});
    QtPrompts prompts(&window);
    prompts.savedIncomplete(message);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Anfrage gespeichert")});
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(text, QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
