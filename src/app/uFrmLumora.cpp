#include "app/uFrmLumora.h"

#include "app/Prompts.h"
#include "app/ufrmInfo.h"
#include "form/AnfrageNotebook.h"
#include "form/LumoraError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinter>

namespace {

const QString plainTitle = QStringLiteral("Anfragen an das Talvor");
const QString discardQuestion = QStringLiteral("Alle nicht gespeicherten Eingaben gehen verloren. Weitermachen ?");

} // namespace

TfrmLumora::TfrmLumora(Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_arguments(arguments)
{
    setObjectName(QStringLiteral("frmLumora"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_pcAnfrage = new AnfrageNotebook(this);
    connect(m_pcAnfrage, &AnfrageNotebook::anfrageChanged, this, &TfrmLumora::anfrageChanged);
    createMenu();
    resize(661, 709 + menuBar()->sizeHint().height());
    guarded([this] { FormCreate(); });
}

TfrmLumora::~TfrmLumora() = default;

void TfrmLumora::FormCreate()
{
    BuildRequiredFieldLists();
    setWindowTitle(plainTitle);
    m_pcAnfrage->checkBox(u"cbHintergrundKeinStreitfall")->setEnabled(true);
    setCentralWidget(m_pcAnfrage);
    m_pcAnfrage->ResetFields();
    bGeaendert = false;
    m_pcAnfrage->setCurrentIndex(1);
}

void TfrmLumora::BuildRequiredFieldLists()
{
    ::BuildRequiredFieldLists(*m_pcAnfrage, m_requiredFieldLists);
}

void TfrmLumora::createMenu()
{
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    addCommand(datei, "Neu1", QStringLiteral("&Neu"), &TfrmLumora::Neu1Click);
    datei->addSeparator()->setObjectName(QStringLiteral("N2"));
    addCommand(datei, "Druckereinrichtung1", QStringLiteral("Drucker&einrichtung..."),
               &TfrmLumora::Druckereinrichtung1Click);
    datei->addSeparator()->setObjectName(QStringLiteral("N1"));
    addCommand(datei, "Beenden1", QStringLiteral("&Beenden"), &TfrmLumora::Beenden1Click);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Info"));
    hilfe->setObjectName(QStringLiteral("Hilfe2"));
    addCommand(hilfe, "Info2", QStringLiteral("In&fo..."), &TfrmLumora::Info2Click);
}

QAction* TfrmLumora::addCommand(QMenu* menu, const char* objectName, const QString& caption,
                                void (TfrmLumora::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

void TfrmLumora::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const LumoraError& error) {
        m_prompts.error(error.message());
    } catch (const std::exception& error) {
        m_prompts.error(QString::fromLocal8Bit(error.what()));
    }
}

void TfrmLumora::anfrageChanged()
{
    bGeaendert = true;
}

bool TfrmLumora::confirmDiscard()
{
    return !bGeaendert || m_prompts.confirm(discardQuestion);
}

void TfrmLumora::setTitleWithFile()
{
    setWindowTitle(plainTitle + QStringLiteral(" : ") + QFileInfo(sDateiname).fileName());
}

QPrinter& TfrmLumora::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void TfrmLumora::Neu1Click()
{
    if (!confirmDiscard()) {
        return;
    }
    m_pcAnfrage->ResetFields();
    sDateiname.clear();
    bGeaendert = false;
    setTitleWithFile();
}

void TfrmLumora::Beenden1Click()
{
    close();
}

void TfrmLumora::Info2Click()
{
    if (!m_frmInfo) {
        m_frmInfo = new TfrmInfo(this);
    }
    m_frmInfo->setWindowTitle(QStringLiteral("Anfragen an das Talvor Info"));
    m_frmInfo->exec();
}

void TfrmLumora::Druckereinrichtung1Click()
{
    m_prompts.printerSetup(printer());
}

void TfrmLumora::closeEvent(QCloseEvent* event)
{
    if (confirmDiscard()) {
        event->accept();
    } else {
        event->ignore();
    }
}
