#include "inquiry/Labels.h"

#include <array>

namespace {

using L = Label;
constexpr char immerAusfuellen[] = "- immer ausfüllen -";

constexpr std::array<LabelDef, LabelCount> labels{{
    {L::lblStammPflichtfelder, 1, "lblStammPflichtfelder", "Pflichtfelder sind mit * gekennzeichnet"},
    {L::lblStammInstitution, 1, "lblStammInstitution",
     "Die Anfrage wird durch folgende Institution/Organisation vorgetragen:"},
    {L::lblStammAnsprechpartner, 1, "lblStammAnsprechpartner", "Diese wird als Ansprechpartner vertreten durch :"},
    {L::lblStammAnrede, 1, "lblStammAnrede", "Anrede"},
    {L::lblStammTitel, 1, "lblStammTitel", "Titel"},
    {L::lblStammVorname, 1, "lblStammVorname", "Vorname"},
    {L::lblStammNachname, 1, "lblStammNachname", "Nachname"},
    {L::lblStammAbteilungBereich, 1, "lblStammAbteilungBereich", "Abteilung / Bereich"},
    {L::lblStammStrasse, 1, "lblStammStrasse", "Straße"},
    {L::lblStammPLZ, 1, "lblStammPLZ", "PLZ"},
    {L::lblStammOrt, 1, "lblStammOrt", "Ort"},
    {L::lblStammTelefon, 1, "lblStammTelefon", "Telefon"},
    {L::lblStammFax, 1, "lblStammFax", "Fax"},
    {L::lblStammEMail, 1, "lblStammEMail", "E-Mail"},

    {L::lblProblembeschreibung, 2, "lblProblembeschreibung", "Problembeschreibung (Freitext):"},
    {L::lblProblembeschreibungImmerAusfuellen, 2, "lblProblembeschreibungImmerAusfuellen", immerAusfuellen},
    {L::lblLoesungsansatz, 3, "lblLoesungsansatz", "Lösungsansatz für das geschilderte Problem (Freitext):"},
    {L::lblLoesungsansatzImmerAusfuellen, 3, "lblLoesungsansatzImmerAusfuellen", immerAusfuellen},
    {L::lblAltLoesungsansatz, 4, "lblAltLoesungsansatz",
     "Alternative Lösung für das geschilderte Problem / Position der Gegenpartei (Freitext):"},
    {L::lblAltLoesungsansatzImmerAusfuellen, 4, "lblAltLoesungsansatzImmerAusfuellen", immerAusfuellen},

    {L::lblHintergrundAnfrageAuswahl, 5, "lblHintergrundAnfrageAuswahl",
     "Bitte wählen Sie aus den aufgeführten Kategorien der Anfrage mindestens eine aus."},
    {L::lblHintergrundKatAnfrage, 5, "lblHintergrundKatAnfrage", "Kategorie der Anfrage"},
    {L::lblHintergrundSachverhaltAuswahl, 5, "lblHintergrundSachverhaltAuswahl",
     "Bitte wählen Sie aus den aufgeführten Kategorien mindestens eine aus."},
    {L::lblHintergrundKatSachverhalt, 5, "lblHintergrundKatSachverhalt", "Grund der Anfrage"},

    {L::lblRelevanzImmerAusfuellen, 6, "lblRelevanzImmerAusfuellen", immerAusfuellen},
    {L::lblRelevanzAnzahlFaelle, 6, "lblRelevanzAnzahlFaelle",
     "Wie viele Fälle sind in Ihrem Krankenhaus von dem angefragten Sachverhalt betroffen"},
    {L::lblRelevanzDiesesJahr, 6, "lblRelevanzDiesesJahr", "dieses Jahr:"},
    {L::lblRelevanzVorherigesJahr, 6, "lblRelevanzVorherigesJahr", "vorheriges Jahr:"},
    {L::lblRelevanzAnzahlKliniken, 6, "lblRelevanzAnzahlKliniken",
     "In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung):"},
    {L::lblRelevanzPexalSystem, 6, "lblRelevanzPexalSystem",
     "Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?"},

    {L::lblDokumenteRelevant, 7, "lblDokumenteRelevant",
     "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente sind angefügt:"},
    {L::lblDokumente, 7, "lblDokumente", "Dokumente"},
    {L::lblDokumenteRelevantPerPost, 7, "lblDokumenteRelevantPerPost",
     "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente werden per Post versandt:"},
    {L::lblDokumentePerPost, 7, "lblDokumentePerPost", "Dokumente"},
}};

// Each row stands at the position of its own value: a row out of place does not compile.
constexpr bool rowsInPlace()
{
    for (int i = 0; i < LabelCount; ++i) {
        if (static_cast<int>(labels[i].label) != i) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInPlace(), "the rows of the label table are not in the order of enum Label");
static_assert(static_cast<int>(Label::lblDokumentePerPost) + 1 == LabelCount);

} // namespace

std::span<const LabelDef> labelDefs()
{
    return labels;
}

const LabelDef& labelDef(Label label)
{
    return labels[static_cast<int>(label)];
}

QString labelCaption(Label label)
{
    return QString::fromUtf8(labelDef(label).caption);
}
