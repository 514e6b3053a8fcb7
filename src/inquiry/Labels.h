// Form vocabulary: the label names (lblStammInstitution ...).
#pragma once

#include <QString>

#include <span>

// The captions of the sheets' labels: the sheet builder shows them, the sheet printers print them and the
// completeness message quotes them, all from this one table. Code names a label by its Label value, so that a
// misspelt name is an error of the compiler, not an empty caption on paper.
enum class Label {
    lblStammPflichtfelder,
    lblStammInstitution,
    lblStammAnsprechpartner,
    lblStammAnrede,
    lblStammTitel,
    lblStammVorname,
    lblStammNachname,
    lblStammAbteilungBereich,
    lblStammStrasse,
    lblStammPLZ,
    lblStammOrt,
    lblStammTelefon,
    lblStammFax,
    lblStammEMail,

    lblProblembeschreibung,
    lblProblembeschreibungImmerAusfuellen,
    lblLoesungsansatz,
    lblLoesungsansatzImmerAusfuellen,
    lblAltLoesungsansatz,
    lblAltLoesungsansatzImmerAusfuellen,

    lblHintergrundAnfrageAuswahl,
    lblHintergrundKatAnfrage,
    lblHintergrundSachverhaltAuswahl,
    lblHintergrundKatSachverhalt,

    lblRelevanzImmerAusfuellen,
    lblRelevanzAnzahlFaelle,
    lblRelevanzDiesesJahr,
    lblRelevanzVorherigesJahr,
    lblRelevanzAnzahlKliniken,
    lblRelevanzPexalSystem,

    lblDokumenteRelevant,
    lblDokumente,
    lblDokumenteRelevantPerPost,
    lblDokumentePerPost,
};

inline constexpr int LabelCount = 34;

struct LabelDef
{
    Label label;         // the row's own identity, the same as its position
    int sheet;           // 1 to 7
    const char* name;    // the label widget's object name
    const char* caption; // UTF-8
};

// All 34 labels, sheet by sheet.
std::span<const LabelDef> labelDefs();

const LabelDef& labelDef(Label label);

// The caption as the sheet shows it.
QString labelCaption(Label label);
