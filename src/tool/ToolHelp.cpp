#include "tool/ToolHelp.h"

#include <QStringList>

namespace {

// A row with a description is a call or an option, shown in two columns; a row without one is a line as it stands.
struct HelpRow
{
    const char* call;
    const char* description;
};

// To add a command: its row under "Befehle:", its options under a heading of their own.
constexpr HelpRow help[] = {
    {"Aufruf: lumora-tool BEFEHL ARGUMENTE...", nullptr},
    {"", nullptr},
    {"Befehle:", nullptr},
    {"json DATEI", "die Felder nach dem Öffnen von DATEI (auch einer PDF-Datei mit Anfrage) als JSON auf stdout"},
    {"normalize EIN AUS", "EIN öffnen und als AUS im Layout des Programms speichern"},
    {"check DATEI...", "die Meldung der Pflichtfeldprüfung für jede DATEI, \"vollständig\", wenn nichts fehlt"},
    {"privacy [--json] DATEI...", "mögliche Patientendaten in den Freitexten jeder DATEI auf stdout"},
    {"pdf DATEI AUS", "DATEI als PDF-Datei AUS drucken (A4, 600 dpi)"},
    {"pdf --out-dir ORDNER DATEI...",
     "jede DATEI als PDF-Datei in ORDNER drucken, benannt wie die DATEI, mit .pdf statt .xml"},
    {"", nullptr},
    {"Optionen für pdf:", nullptr},
    {"--sheets BLÄTTER", "nur diese Blätter drucken: all, N oder A-B (1 bis 7)"},
    {"--pdfa", "PDF/A-1b zum Archivieren"},
    {"--embed", "PDF/A-3b mit der Anfrage als Anhang anfrage.xml"},
    {"--overwrite", "mit --out-dir: vorhandene PDF-Dateien ersetzen; sonst bleiben sie, wie sie sind"},
    {"", nullptr},
    {"Weitere Aufrufe:", nullptr},
    {"-h, --help, help", "diese Hilfe"},
    {"--version", "die Version von lumora-tool"},
    {"", nullptr},
    {"Exit-Status: 0 erledigt, 1 Befund (Pflichtfelder leer, fremdes Dateiformat,", nullptr},
    {"nichts zu drucken), 2 Datei nicht lesbar oder nicht schreibbar, 64 falscher", nullptr},
    {"Aufruf.", nullptr},
};

constexpr qsizetype Indent = 2;
constexpr qsizetype CallWidth = 18;
constexpr qsizetype DescriptionColumn = Indent + CallWidth + 1;
constexpr qsizetype LineWidth = 79;

// The description in lines that fit beside the calls, broken between words.
QStringList wrapped(const QString& text)
{
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '))) {
        QString& line = lines.back();
        if (!line.isEmpty() && line.size() + 1 + word.size() > LineWidth - DescriptionColumn) {
            lines.append(word);
        } else {
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    return lines;
}

} // namespace

QString toolHelp()
{
    QStringList lines;
    for (const HelpRow& row : help) {
        const QString call = QString::fromUtf8(row.call);
        if (!row.description) {
            lines.append(call);
            continue;
        }
        const QStringList description = wrapped(QString::fromUtf8(row.description));
        qsizetype first = 0;
        if (call.size() <= CallWidth) {
            lines.append(QString(Indent, QLatin1Char(' ')) + call.leftJustified(CallWidth) + QLatin1Char(' ') +
                         description.front());
            first = 1;
        } else {
            // A long call takes a line of its own, and its description starts below it.
            lines.append(QString(Indent, QLatin1Char(' ')) + call);
        }
        for (qsizetype i = first; i < description.size(); ++i) {
            lines.append(QString(DescriptionColumn, QLatin1Char(' ')) + description[i]);
        }
    }
    return lines.join(QLatin1Char('\n'));
}
