#include "tool/PdfModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The folder of the running program, asked of the system: QCoreApplication knows it only once it exists.
QString programFolder()
{
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            return QFileInfo(QString::fromWCharArray(path.data(), int(length))).absolutePath();
        }
        path.resize(path.size() * 2);
    }
#else
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
#endif
}

} // namespace

bool PdfModuleLoader::load()
{
#ifdef Q_OS_WIN
    const QString fileName = QStringLiteral("lumora-tool-pdf.dll");
#else
    const QString fileName = QStringLiteral("lumora-tool-pdf.so");
#endif
    const QString folder = programFolder();
    m_library.setFileName(QDir(folder).filePath(fileName));
    if (folder.isEmpty() || !QFileInfo::exists(m_library.fileName())) {
        m_error = QStringLiteral("Das Druckmodul %1 fehlt neben lumora-tool.")
                      .arg(QDir::toNativeSeparators(m_library.fileName()));
        return false;
    }
    if (!m_library.load()) {
        // The system's loader speaks English; its words are kept for whoever looks into it.
        m_error = QStringLiteral("Das Druckmodul %1 kann nicht geladen werden (%2)")
                      .arg(QDir::toNativeSeparators(m_library.fileName()), m_library.errorString());
        return false;
    }
    start = reinterpret_cast<PdfModule::StartFunction>(m_library.resolve(PdfModule::StartSymbol));
    run = reinterpret_cast<PdfModule::RunFunction>(m_library.resolve(PdfModule::RunSymbol));
    if (!start || !run) {
        m_error = QStringLiteral("%1 ist nicht das Druckmodul dieses lumora-tool.")
                      .arg(QDir::toNativeSeparators(m_library.fileName()));
        return false;
    }
    return true;
}
