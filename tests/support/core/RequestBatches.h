#pragma once

#include "ThreadCreate.h"

#include <QPointer>

#include <functional>

// Starts batches of requests, each batch only once the creators of the one before are all gone;
// start(batch, index) makes one request and hands back its creator. False when a batch does not
// end in time.
bool runRequestBatches(int batches, int batchSize, const std::function<QPointer<ThreadCreate>(int batch, int index)> &start);
