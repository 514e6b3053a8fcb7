#include "app/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

std::optional<FileStamp> FileStamp::of(const QString& fileName)
{
    QFile file(fileName);
    const QFileInfo info(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.m_modified = info.lastModified();
    stamp.m_size = file.size();
    stamp.m_hash = hash.result();
    return stamp;
}

bool FileStamp::looksLike(const QString& fileName) const
{
    const QFileInfo info(fileName);
    return info.isFile() && info.size() == m_size && info.lastModified() == m_modified;
}
