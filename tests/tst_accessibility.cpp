#include "FieldFilling.h"
#include "form/AnfrageNotebook.h"
#include "form/MultiRowTabBar.h"
#include "inquiry/FieldTable.h"

#include <QAccessible>
#include <QLabel>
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
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QString>("label"); // the label whose buddy the field is; empty for a field without one

    const struct
    {
        const char* field;
        const char* name;
        bool mandatory;
        const char* label;
    } rows[] = {
        {"edStammAbteilungBereich", "Abteilung / Bereich", false, "lblStammAbteilungBereich"},
        {"cmbStammAnrede", "Anrede", false, "lblStammAnrede"},
        {"edStammTitel", "Titel", false, "lblStammTitel"},
        {"edStammVorname", "Vorname", true, "lblStammVorname"},
        {"edStammNachname", "Nachname", true, "lblStammNachname"},
        {"edStammStrasse", "Straße", true, "lblStammStrasse"},
        {"edStammPLZ", "PLZ", true, "lblStammPLZ"},
        {"edStammOrt", "Ort", true, "lblStammOrt"},
        {"edStammTelefon", "Telefon", true, "lblStammTelefon"},
        {"edStammFax", "Fax", false, "lblStammFax"},
        {"edStammInstitution", "Die Anfrage wird durch folgende Institution/Organisation vorgetragen", true,
         "lblStammInstitution"},
        {"edStammEMail", "E-Mail", true, "lblStammEMail"},
        {"memProblembeschreibung", "Problembeschreibung (Freitext)", true, "lblProblembeschreibung"},
        {"memLoesungsansatz", "Lösungsansatz für das geschilderte Problem (Freitext)", true, "lblLoesungsansatz"},
        {"memAltLoesungsansatz",
         "Alternative Lösung für das geschilderte Problem / Position der Gegenpartei (Freitext)", true,
         "lblAltLoesungsansatz"},
        {"memHintergrundSonstigesKategorie", "Sonstige Kategorie der Anfrage", false, ""},
        {"cbHintergrundStrittigerSachverhalt", "strittiger Sachverhalt", false, ""},
        {"cbHintergrundAktuellerRechtsstreit", "aktueller Rechtsstreit", false, ""},
        {"cbHintergrundEinzelfall", "schwierig zu kodierender Einzelfall", false, ""},
        {"cbHintergrundHaeufigerSachverhalt", "schwierig zu kodierender häufig auftretender Sachverhalt", false, ""},
        {"cbHintergrundSonstigesSachverhalt", "Sonstiges", false, ""},
        {"memHintergrundSonstigesSachverhalt", "Sonstiger Grund der Anfrage", false, ""},
        {"cbHintergrundKeinStreitfall",
         "Es wird versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit anhängig ist.", false, ""},
        {"rbHintergrundKodierung", "Kodierung", false, ""},
        {"rbHintergrundZusatzentgelt", "Zusatzentgelt", false, ""},
        {"rbHintergrundAbrechnung", "Abrechnung", false, ""},
        {"rbHintergrundGruppierung", "Gruppierung", false, ""},
        {"rbHintergrundKategorieSonstiges", "Sonstiges", false, ""},
        {"memRelevanzPexalSystem", "Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?", true,
         "lblRelevanzPexalSystem"},
        {"edRelevanzAnzahlDiesesJahr", "dieses Jahr", true, "lblRelevanzDiesesJahr"},
        {"edRelevanzAnzahlVorherigesJahr", "vorheriges Jahr", true, "lblRelevanzVorherigesJahr"},
        {"edRelevanzAnzahlKliniken", "In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung)", true,
         "lblRelevanzAnzahlKliniken"},
        {"memDokumente", "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente sind angefügt", false,
         "lblDokumenteRelevant"},
        {"memDokumentePerPost",
         "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente werden per Post versandt", false,
         "lblDokumenteRelevantPerPost"},
        {"cbDokumenteAnonymisiert",
         "Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an das Talvor anonymisiert",
         false, ""},
    };
    QCOMPARE(std::size(rows), fieldDefs().size());
    for (const auto& row : rows) {
        QTest::newRow(row.field) << QString::fromLatin1(row.field) << QString::fromUtf8(row.name) << row.mandatory
                                 << QString::fromLatin1(row.label);
    }
}

void TestAccessibility::fieldsNamedAndDescribed()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(bool, mandatory);
    QFETCH(QString, label);

    QWidget* widget = fieldNamed(*m_notebook, field);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), mandatory ? QStringLiteral("Pflichtfeld") : QString());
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
