/*
 * Declares one overloaded function that fills a config record from a table row. The type of the
 * record passed in picks the overload, so code written for any of these records can make the same
 * call. The result is written into the caller's record, and nothing is returned to report a
 * failure.
 */
#pragma once

#include "config/Records.h"

// A forward declaration is enough because rows are only passed by reference here.
class TableRow;

// Which keys of a table's row fill which fields of its record.
void readRecord(const TableRow& row, actorConfigInfo& record);
// The record structs neither derive from nor convert to one another, so a record type without its
// own overload fails to compile.
void readRecord(const TableRow& row, skillConfigInfo& record);
void readRecord(const TableRow& row, buffConfigInfo& record);
void readRecord(const TableRow& row, charactorInfo& record);
void readRecord(const TableRow& row, heroRandomName& record);
void readRecord(const TableRow& row, baseHeroTalkInfo& record);
void readRecord(const TableRow& row, blessInfo& record);
void readRecord(const TableRow& row, baseLevelInfo& record);
void readRecord(const TableRow& row, baseDeviceInfo& record);
void readRecord(const TableRow& row, unlimitedTowerInfo& record);
void readRecord(const TableRow& row, baseDialogInfo& record);
void readRecord(const TableRow& row, baseItemInfo& record);
void readRecord(const TableRow& row, baseWeaponryInfo& record);
void readRecord(const TableRow& row, baseSuitInfo& record);
void readRecord(const TableRow& row, baseDropsRate& record);
void readRecord(const TableRow& row, productInfo& record);
void readRecord(const TableRow& row, unLockInfo& record);
void readRecord(const TableRow& row, baseTaskInfo& record);
void readRecord(const TableRow& row, baseTutorialInfo& record);
void readRecord(const TableRow& row, baseTipInfo& record);
void readRecord(const TableRow& row, baseAudioInfo& record);
void readRecord(const TableRow& row, artFontInfo& record);
