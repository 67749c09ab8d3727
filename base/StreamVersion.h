#pragma once

#include <QDataStream>

// Every stored stream of records (report files, caches) is written and read with this version:
// Qt's default changes between releases and the files must stay readable.
constexpr QDataStream::Version recordStreamVersion = QDataStream::Qt_5_6;
