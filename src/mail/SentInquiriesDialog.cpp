#include "mail/SentInquiriesDialog.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString unchanged = QStringLiteral("unverändert seit dem Versand");
const QString missing = QStringLiteral("nicht mehr vorhanden");
constexpr int stateColumn = 3;

QString shownTime(const SendLogEntry& entry)
{
    if (!entry.sentAt.isValid()) {
        return entry.sentAtText;
    }
    return entry.sentAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Enter on a row opens it, as a double click does, instead of closing the dialog.
class LogTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    std::function<void(int)> activated;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
            activated(currentRow());
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

} // namespace

QString SentInquiriesDialog::fileState(const QString& path, const QString& sha256)
{
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        return missing;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) || file.error() != QFileDevice::NoError) {
        return QStringLiteral("nicht lesbar");
    }
    return QString::fromLatin1(hash.result().toHex()) == sha256.toLower() ? unchanged
                                                                          : QStringLiteral("seit dem Versand geändert");
}

SentInquiriesDialog::SentInquiriesDialog(const SendLog& log, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Gesendete Anfragen"));
    setObjectName(QStringLiteral("frmGesendeteAnfragen"));
    auto* layout = new QVBoxLayout(this);
    auto* table = new LogTable(this);
    m_table = table;
    m_table->setObjectName(QStringLiteral("tblGesendet"));
    m_table->setAccessibleName(QStringLiteral("Gesendete Anfragen"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblGesendet"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QString error;
    const std::optional<QList<SendLogEntry>> entries = log.read(&error);
    if (entries) {
        m_entries = *entries;
        std::reverse(m_entries.begin(), m_entries.end());
    }
    m_table->setColumnCount(5);
    // The file's path last: it is the longest, and takes the room that is left.
    m_table->setHorizontalHeaderLabels({QStringLiteral("Gesendet"), QStringLiteral("Empfänger"),
                                        QStringLiteral("Institution"), QStringLiteral("Inhalt heute"),
                                        QStringLiteral("Datei")});
    m_table->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const SendLogEntry& entry = m_entries.at(row);
        m_states << fileState(entry.filePath, entry.sha256);
        const QStringList cells{shownTime(entry), entry.recipient, entry.institution, m_states.last(),
                                QDir::toNativeSeparators(entry.filePath)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (column == stateColumn && cells.at(column) != unchanged) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (column == stateColumn + 1) {
                item->setToolTip(cells.at(column) + QStringLiteral("\nSHA-256: ") + entry.sha256);
            }
            m_table->setItem(row, column, item);
        }
    }
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle); // a path's end names the file
    if (!m_entries.isEmpty()) {
        m_table->setCurrentCell(0, 0);
    }
    table->activated = [this](int row) { choose(row); };
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row) { choose(row); });

    if (!entries) {
        m_message->setText(error + QStringLiteral("\nDas Protokoll bleibt, wie es ist."));
    } else if (m_entries.isEmpty()) {
        m_message->setText(QStringLiteral("Noch keine Anfrage per E-Mail gesendet."));
    } else {
        m_message->setText(QStringLiteral("Doppelklick oder Eingabetaste öffnet die Anfrage. Protokoll: %1")
                               .arg(QDir::toNativeSeparators(log.path())));
    }
    layout->addWidget(m_table);
    layout->addWidget(m_message);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 420);
}

void SentInquiriesDialog::choose(int row)
{
    if (row < 0 || row >= m_entries.size()) {
        return;
    }
    const SendLogEntry& entry = m_entries.at(row);
    // Looked at again: the file may have gone or changed since the dialog opened.
    m_states[row] = fileState(entry.filePath, entry.sha256);
    m_table->item(row, stateColumn)->setText(m_states.at(row));
    if (m_states.at(row) == missing) {
        m_message->setText(
            QStringLiteral("Die Datei %1 gibt es nicht mehr.").arg(QDir::toNativeSeparators(entry.filePath)));
        return;
    }
    m_chosen = entry.filePath;
    m_chosenState = m_states.at(row);
    accept();
}
