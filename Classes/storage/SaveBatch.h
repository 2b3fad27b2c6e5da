#pragma once

#include "storage/DBManager.h"

// Whatever is saved while this lives is stored together or, if the game dies meanwhile, not at all.
class SaveBatch {
public:
    SaveBatch() : m_isOpen(DBManager::getInstance()->beginTransaction() == 0) {}
    ~SaveBatch() {
        if (m_isOpen) DBManager::getInstance()->endTransaction(false);
    }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    bool m_isOpen;
};
