#include "FieldFilling.h"
#include "form/AnfrageNotebook.h"
#include "form/LineEditAccessible.h"
#include "form/MultiRowTabBar.h"
#include "inquiry/FieldTable.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

// What a screen reader hears, asked through Qt's accessibility layer as assistive technology asks it.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsNamedAndDescribed_data();
    void fieldsNamedAndDescribed();
    void tabsAnnounceTheirSheets();
    void instructionsViewIsNamed();

    void choiceGroupsNamedByTheirQuestion();
    void choiceGroupTellsItsClosedBoxes();

    void textItems_data();
    void textItems();
    void lineEditAnswersAtEveryOffset();
    void lineEditKeepsItsEditing();

private:
    AnfrageNotebook* m_notebook = nullptr;
};

void TestAccessibility::init()
{
    m_notebook = new AnfrageNotebook;
    m_notebook->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_notebook));
}

void TestAccessibility::cleanup()
{
    delete m_notebook;
}

void TestAccessibility::fieldsNamedAndDescribed_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // "Pflichtfeld" for a mandatory field
    QTest::addColumn<QString>("label");       // the label whose buddy the field is; empty for a field without one

    const struct
    {
        const char* field;
        const char* name;
        const char* description;
        const char* label;
    } rows[] = {
        {"edStammAbteilungBereich", "Abteilung / Bereich", "", "lblStammAbteilungBereich"},
        {"cmbStammAnrede", "Anrede", "", "lblStammAnrede"},
        {"edStammTitel", "Titel", "", "lblStammTitel"},
        {"edStammVorname", "Vorname", "Pflichtfeld", "lblStammVorname"},
        {"edStammNachname", "Nachname", "Pflichtfeld", "lblStammNachname"},
        {"edStammStrasse", "Straße", "Pflichtfeld", "lblStammStrasse"},
        {"edStammPLZ", "PLZ", "Pflichtfeld", "lblStammPLZ"},
        {"edStammOrt", "Ort", "Pflichtfeld", "lblStammOrt"},
        {"edStammTelefon", "Telefon", "Pflichtfeld", "lblStammTelefon"},
        {"edStammFax", "Fax", "", "lblStammFax"},
        {"edStammInstitution", "Die Anfrage wird durch folgende Institution/Organisation vorgetragen", "Pflichtfeld",
         "lblStammInstitution"},
        {"edStammEMail", "E-Mail", "Pflichtfeld", "lblStammEMail"},
        {"memProblembeschreibung", "Problembeschreibung (Freitext)", "Pflichtfeld", "lblProblembeschreibung"},
        {"memLoesungsansatz", "Lösungsansatz für das geschilderte Problem (Freitext)", "Pflichtfeld",
         "lblLoesungsansatz"},
        {"memAltLoesungsansatz",
         "Alternative Lösung für das geschilderte Problem / Position der Gegenpartei (Freitext)", "Pflichtfeld",
         "lblAltLoesungsansatz"},
        {"memHintergrundSonstigesKategorie", "Sonstige Kategorie der Anfrage", "", ""},
        {"cbHintergrundStrittigerSachverhalt", "strittiger Sachverhalt", "", ""},
        {"cbHintergrundAktuellerRechtsstreit", "aktueller Rechtsstreit", "", ""},
        {"cbHintergrundEinzelfall", "schwierig zu kodierender Einzelfall", "", ""},
        {"cbHintergrundHaeufigerSachverhalt", "schwierig zu kodierender häufig auftretender Sachverhalt", "", ""},
        {"cbHintergrundSonstigesSachverhalt", "Sonstiges", "Grund der Anfrage", ""},
        {"memHintergrundSonstigesSachverhalt", "Sonstiger Grund der Anfrage", "", ""},
        {"cbHintergrundKeinStreitfall",
         "Es wird versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit anhängig ist.", "", ""},
        {"rbHintergrundKodierung", "Kodierung", "", ""},
        {"rbHintergrundZusatzentgelt", "Zusatzentgelt", "", ""},
        {"rbHintergrundAbrechnung", "Abrechnung", "", ""},
        {"rbHintergrundGruppierung", "Gruppierung", "", ""},
        {"rbHintergrundKategorieSonstiges", "Sonstiges", "Kategorie der Anfrage", ""},
        {"memRelevanzPexalSystem", "Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?",
         "Pflichtfeld", "lblRelevanzPexalSystem"},
        {"edRelevanzAnzahlDiesesJahr", "dieses Jahr", "Pflichtfeld", "lblRelevanzDiesesJahr"},
        {"edRelevanzAnzahlVorherigesJahr", "vorheriges Jahr", "Pflichtfeld", "lblRelevanzVorherigesJahr"},
        {"edRelevanzAnzahlKliniken", "In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung)",
         "Pflichtfeld", "lblRelevanzAnzahlKliniken"},
        {"memDokumente", "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente sind angefügt", "",
         "lblDokumenteRelevant"},
        {"memDokumentePerPost",
         "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente werden per Post versandt", "",
         "lblDokumenteRelevantPerPost"},
        {"cbDokumenteAnonymisiert",
         "Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an das Talvor anonymisiert", "",
         ""},
    };
    QCOMPARE(std::size(rows), fieldDefs().size());
    for (const auto& row : rows) {
        QTest::newRow(row.field) << QString::fromLatin1(row.field) << QString::fromUtf8(row.name)
                                 << QString::fromUtf8(row.description) << QString::fromLatin1(row.label);
    }
}

void TestAccessibility::fieldsNamedAndDescribed()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);

    QWidget* widget = fieldNamed(*m_notebook, field);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    if (!label.isEmpty()) {
        auto* caption = m_notebook->findChild<QLabel*>(label);
        QVERIFY(caption);
        QCOMPARE(caption->buddy(), widget);
    }
}

void TestAccessibility::tabsAnnounceTheirSheets()
{
    auto* bar = m_notebook->findChild<MultiRowTabBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), m_notebook->count());

    m_notebook->setCurrentIndex(6);
    QStringList names;
    for (int index = 0; index < list->childCount(); ++index) {
        QAccessibleInterface* tab = list->child(index);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), index);
        QCOMPARE(bool(tab->state().selected), index == 6);
        // A point inside the tab on the screen finds that tab.
        QCOMPARE(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
        names << tab->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{"Ausfüllhinweis", "1. Stammformblatt", "2. Problembeschreibung", "3. Lösungsansatz",
                                 "4. alternative Lösung", "5. Hintergrund", "6. Relevanz", "7. Dokumente"}));

    // A screen reader's "press" on a tab chooses its sheet.
    QAccessibleActionInterface* action = list->child(2)->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_notebook->currentIndex(), 2);
    QVERIFY(list->child(2)->state().selected);
}

void TestAccessibility::instructionsViewIsNamed()
{
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(m_notebook->richEdit());
    QVERIFY(view);
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Ausfüllhinweis"));
}

// On the background sheet each choice, "Sonstiges" and its memo sit in a group that a screen reader names by the
// question, so that the two "Sonstiges" can be told apart.
void TestAccessibility::choiceGroupsNamedByTheirQuestion()
{
    for (const auto& [group, question] :
         {std::pair{&categoryGroup(), "Kategorie der Anfrage"}, std::pair{&reasonGroup(), "Grund der Anfrage"}}) {
        const auto choices = group->allChoices();
        QList<Field> members(choices.begin(), choices.end());
        members << group->sonstigesMemo;
        for (Field member : members) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_notebook->field(member));
            QVERIFY(accessible);
            QAccessibleInterface* parent = accessible->parent();
            QVERIFY(parent);
            QCOMPARE(parent->role(), QAccessible::Grouping);
            QCOMPARE(parent->text(QAccessible::Name), QString::fromUtf8(question));
            QVERIFY(parent->indexOfChild(accessible) >= 0);
            QCOMPARE(parent->child(parent->indexOfChild(accessible)), accessible);
        }
    }
}

// A disabled box cannot take the focus; the group tells its state instead, and the box stays closed for input.
void TestAccessibility::choiceGroupTellsItsClosedBoxes()
{
    QAccessibleInterface* reason =
        QAccessible::queryAccessibleInterface(m_notebook->field(Field::cbHintergrundEinzelfall))->parent();
    QVERIFY(reason);
    QCOMPARE(reason->text(QAccessible::Name), QStringLiteral("Grund der Anfrage"));

    m_notebook->checkBox(Field::cbHintergrundEinzelfall)->setChecked(true);
    QCOMPARE(reason->text(QAccessible::Name),
             QStringLiteral("Grund der Anfrage. Nicht wählbar: schwierig zu kodierender häufig auftretender "
                            "Sachverhalt, nicht angekreuzt"));

    // As a file can leave them: both cases checked, both closed; and a dispute closes the assurance below.
    m_notebook->checkBox(Field::cbHintergrundHaeufigerSachverhalt)->setChecked(true);
    m_notebook->checkBox(Field::cbHintergrundStrittigerSachverhalt)->setChecked(true);
    QCOMPARE(reason->text(QAccessible::Name),
             QStringLiteral("Grund der Anfrage. Nicht wählbar: schwierig zu kodierender Einzelfall, angekreuzt; "
                            "schwierig zu kodierender häufig auftretender Sachverhalt, angekreuzt; Es wird "
                            "versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit anhängig ist., "
                            "nicht angekreuzt"));
    QAccessibleInterface* closed =
        QAccessible::queryAccessibleInterface(m_notebook->field(Field::cbHintergrundHaeufigerSachverhalt));
    QVERIFY(closed->state().disabled);
    QVERIFY(closed->state().checked);

    for (Field box : {Field::cbHintergrundStrittigerSachverhalt, Field::cbHintergrundHaeufigerSachverhalt,
                      Field::cbHintergrundEinzelfall}) {
        m_notebook->checkBox(box)->setChecked(false);
    }
    QCOMPARE(reason->text(QAccessible::Name), QStringLiteral("Grund der Anfrage"));
}

void TestAccessibility::textItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    // Each item as "start,end" for at, before and after.
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const struct
    {
        const char* name;
        const char* text;
        int offset;
        QAccessible::TextBoundaryType boundary;
        const char* at;
        const char* before;
        const char* after;
    } rows[] = {
        {"word inside", "Weiß-Müller", 2, QAccessible::WordBoundary, "0,4", "0,0", "4,5"},
        {"word at the end", "Weiß-Müller", 11, QAccessible::WordBoundary, "11,11", "5,11", "11,11"},
        {"word one past the end", "Weiß-Müller", 12, QAccessible::WordBoundary, "11,11", "5,11", "11,11"},
        {"word at -1", "Jürgen", -1, QAccessible::WordBoundary, "6,6", "0,6", "6,6"},
        {"word at the start", "Prof. Dr.", 0, QAccessible::WordBoundary, "0,4", "0,0", "4,6"},
        {"between words", "0211 / 12", 4, QAccessible::WordBoundary, "4,7", "0,4", "7,9"},
        {"only digits", "260512345", 9, QAccessible::WordBoundary, "9,9", "0,9", "9,9"},
        {"sentence at the end", "Eins. Zwei", 10, QAccessible::SentenceBoundary, "10,10", "6,10", "10,10"},
        {"sentence inside", "Eins. Zwei", 7, QAccessible::SentenceBoundary, "6,10", "0,6", "10,10"},
        {"character at the end", "Maß", 3, QAccessible::CharBoundary, "3,3", "2,3", "3,3"},
        {"character inside", "Maß", 1, QAccessible::CharBoundary, "1,2", "0,1", "2,3"},
        {"line anywhere", "Jürgen", 6, QAccessible::LineBoundary, "0,6", "0,0", "6,6"},
        {"empty text", "", 0, QAccessible::WordBoundary, "0,0", "0,0", "0,0"},
        {"negative offset", "abc", -5, QAccessible::CharBoundary, "0,1", "0,0", "1,2"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.text) << row.offset << int(row.boundary)
                                << QString::fromLatin1(row.at) << QString::fromLatin1(row.before)
                                << QString::fromLatin1(row.after);
    }
}

void TestAccessibility::textItems()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const auto type = QAccessible::TextBoundaryType(boundary);
    const auto shown = [](TextItem item) { return QStringLiteral("%1,%2").arg(item.start).arg(item.end); };
    QCOMPARE(shown(textItemAt(text, offset, type)), at);
    QCOMPARE(shown(textItemBefore(text, offset, type)), before);
    QCOMPARE(shown(textItemAfter(text, offset, type)), after);
}

// A reader that asks a line edit for the word or sentence at the end of its text must get an answer (Qt's own
// interface loops there for ever), and every answer must be the text between the offsets it gives.
void TestAccessibility::lineEditAnswersAtEveryOffset()
{
    fillFields(*m_notebook, {"edStammInstitution=260512345", "edStammVorname=Jürgen", "edStammNachname=Weiß-Müller",
                             "edStammTelefon=0211 / 12 34-5", "edStammTitel=Prof. Dr.",
                             "edStammFax=", "cmbStammAnrede=Frau \"Dr. h.c.\""});
    QList<QLineEdit*> edits = m_notebook->findChildren<QLineEdit*>();
    QVERIFY(edits.size() >= 14);
    for (QLineEdit* edit : std::as_const(edits)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        const QString value = edit->text();
        QCOMPARE(accessible->text(QAccessible::Value), value);
        QCOMPARE(text->characterCount(), value.size());
        QCOMPARE(text->text(0, text->characterCount()), value);
        for (int offset = -2; offset <= value.size() + 1; ++offset) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(start, 0);
            QCOMPARE(end, value.size());
            for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                  QAccessible::LineBoundary}) {
                for (const auto ask :
                     {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
                      &QAccessibleTextInterface::textAfterOffset}) {
                    const QString item = (text->*ask)(offset, boundary, &start, &end);
                    QVERIFY2(0 <= start && start <= end && end <= value.size(),
                             qPrintable(QStringLiteral("%1 at %2: %3,%4").arg(value).arg(offset).arg(start).arg(end)));
                    QCOMPARE(item, value.mid(start, end - start));
                }
            }
        }
        // Read word by word from the start, a reader hears the whole text.
        QString heard;
        int start = 0;
        int end = 0;
        heard = text->textAtOffset(0, QAccessible::WordBoundary, &start, &end);
        while (end < value.size()) {
            heard += text->textAfterOffset(start, QAccessible::WordBoundary, &start, &end);
        }
        QCOMPARE(heard, value);
    }
}

// Apart from its runs and items, a line edit tells and takes what Qt's own interface does.
void TestAccessibility::lineEditKeepsItsEditing()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("Jürgen"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface* text = accessible->textInterface();
    text->setSelection(0, 1, 3);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(1, 3));
    QCOMPARE(text->selectionCount(), 1);
    text->setCursorPosition(2);
    QCOMPARE(text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), QStringLiteral("r"));

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(0, 1, QStringLiteral("J"));
    editable->insertText(6, QStringLiteral(" B."));
    QCOMPARE(edit.text(), QStringLiteral("Jürgen B."));
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("Jürgen"));
    // A read-only field is not changed behind the user's back.
    edit.setReadOnly(true);
    QVERIFY(accessible->state().readOnly);
    editable->deleteText(0, 6);
    accessible->setText(QAccessible::Value, QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("Jürgen"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
