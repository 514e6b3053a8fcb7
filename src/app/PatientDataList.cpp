#include "app/PatientDataList.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

constexpr int around = 30;

QString oneLine(QString text)
{
    static const QRegularExpression breaks(QStringLiteral(R"([\r\n\t]+)"));
    return text.replace(breaks, QStringLiteral(" "));
}

} // namespace

PatientDataList::PatientDataList(std::function<void(const PrivacyFinding&)> goTo, QWidget* parent)
    : QDialog(parent), m_goTo(std::move(goTo))
{
    setObjectName(QStringLiteral("PatientDataList"));
    setWindowTitle(QStringLiteral("Auf Patientendaten prüfen"));
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PatientDataPlaces"));
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderLabels(
        {QStringLiteral("Blatt"), QStringLiteral("Feld"), QStringLiteral("Art"), QStringLiteral("Textstelle")});
    m_tree->header()->setStretchLastSection(true);
    layout->addWidget(m_tree);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Enter and a double click.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int row = m_tree->indexOfTopLevelItem(item);
        if (row >= 0 && row < m_findings.size()) {
            m_goTo(m_findings.at(row));
        }
    });
    resize(720, 360);
}

QString PatientDataList::fieldCaption(Field field)
{
    switch (field) {
    case Field::memProblembeschreibung:
        return QStringLiteral("Problembeschreibung");
    case Field::memLoesungsansatz:
        return QStringLiteral("Lösungsansatz");
    case Field::memAltLoesungsansatz:
        return QStringLiteral("Alternative Lösung");
    case Field::memHintergrundSonstigesKategorie:
        return QStringLiteral("Kategorie der Anfrage: Sonstiges");
    case Field::memHintergrundSonstigesSachverhalt:
        return QStringLiteral("Grund der Anfrage: Sonstiges");
    case Field::memRelevanzPexalSystem:
        return QStringLiteral("Relevanz für das Pexal System");
    case Field::memDokumente:
        return QStringLiteral("Dokumente");
    case Field::memDokumentePerPost:
        return QStringLiteral("Dokumente per Post");
    default:
        return fieldName(field);
    }
}

QString PatientDataList::context(const QString& text, const PrivacyFinding& finding)
{
    const qsizetype from = qMax<qsizetype>(0, finding.position - around);
    const qsizetype to = qMin<qsizetype>(text.size(), finding.position + finding.size + around);
    QString before = oneLine(text.mid(from, finding.position - from));
    QString after = oneLine(text.mid(finding.position + finding.size, to - finding.position - finding.size));
    while (before.startsWith(u' ')) {
        before.remove(0, 1);
    }
    while (after.endsWith(u' ')) {
        after.chop(1);
    }
    return (from > 0 ? QStringLiteral("…") : QString()) + before + u'»' + oneLine(finding.text) + u'«' + after +
           (to < text.size() ? QStringLiteral("…") : QString());
}

void PatientDataList::setFindings(const QList<PrivacyFinding>& findings, const std::function<QString(Field)>& texts)
{
    m_findings = findings;
    m_tree->clear();
    for (const PrivacyFinding& finding : findings) {
        auto* item = new QTreeWidgetItem(m_tree);
        item->setText(0, QString::fromUtf8(sheetDefs()[fieldDef(finding.field).sheet].caption));
        item->setText(1, fieldCaption(finding.field));
        item->setText(2, privacyCategoryCaption(finding.category));
        item->setText(3, context(texts(finding.field), finding));
        item->setToolTip(3, QStringLiteral("Vorschlag: %1\n%2").arg(finding.suggestion, finding.explanation));
    }
    for (int column = 0; column < 3; ++column) {
        m_tree->resizeColumnToContents(column);
    }
    m_heading->setText(findings.isEmpty()
                           ? QStringLiteral("Die Prüfung hat in den Freitexten nichts gefunden. Prüfen Sie die Texte "
                                            "trotzdem selbst: nicht alle Patientendaten sind zu erkennen.")
                           : QStringLiteral("Diese Stellen sind vielleicht Patientendaten. Prüfen Sie jede Stelle "
                                            "(Doppelklick oder Eingabetaste zeigt sie) und auch den übrigen Text: "
                                            "nicht alle Patientendaten sind zu erkennen."));
    if (!findings.isEmpty()) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
}

int PatientDataList::count() const
{
    return m_tree->topLevelItemCount();
}
