#pragma once

#include <QString>

#include <functional>

class QFileDevice;

// Writes the file named `path` whole or not at all: `write` fills a new file beside it, which
// is then renamed over the name. Whatever the name held, a file or a symbolic link, is
// replaced itself and never written through, and a replaced file keeps its permissions. On
// failure the name is unchanged and the new file removed.
bool replaceFile(const QString& path, const std::function<bool(QFileDevice& file)>& write);
