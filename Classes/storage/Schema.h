#pragma once

// The six tables of the save. A cloud save carries each row's values without their names, so the order of the
// columns is part of its format.
namespace schema {

struct Table {
    const char* name;
    const char* create;
};

inline constexpr Table kTables[] = {
    {"BattleActor",
     "CREATE TABLE 'BattleActor' ('BattleActorID' INTEGER PRIMARY KEY  NOT NULL , 'GlobalID' INTEGER NOT NULL , "
     "'UnitID' INTEGER NOT NULL , 'Level' INTEGER NOT NULL , 'StandingSlot' INTEGER NOT NULL , 'HP' FLOAT NOT NULL , "
     "'OriginId' INTEGER NOT NULL , 'BuffStr' VARCHAR NOT NULL , 'IsDead' INTEGER NOT NULL, "
     "'IsHero' INTEGER NOT NULL);"},
    {"Hero",
     "CREATE TABLE 'Hero' ('GlobalID' INTEGER PRIMARY KEY  NOT NULL , 'UnitID' INTEGER DEFAULT 0, "
     "'Exp' INTEGER DEFAULT 0, 'Level' INTEGER DEFAULT 0, 'HeroName' VARCHAR, 'EquipmentStr' VARCHAR, "
     "'SkillStr' VARCHAR,'CharactorStr' VARCHAR, 'AppointStatus' INTEGER DEFAULT 0,'CurrentHP' FLOAT DEFAULT 0,"
     "'MapAbility' VARCHAR, 'IsDead' INTEGER DEFAULT 0, 'BackupKey' VARCHAR, 'StandSlot' INTEGER DEFAULT -1, "
     "'Optional' VARCHAR, 'BuffStr' VARCHAR);"},
    {"ItemObject",
     "CREATE TABLE 'ItemObject' ('Identity' INTEGER PRIMARY KEY  NOT NULL, 'ItemID' INTEGER NOT NULL  DEFAULT 0, "
     "'ItemType' INTEGER NOT NULL  DEFAULT 0,'PosID' INTEGER NOT NULL  DEFAULT 0, 'Count' INTEGER NOT NULL,"
     "'ContainerType' INTEGER NOT NULL,'variablePropertyStr' VARCHAR DEFAULT '','Quality' INTEGER NOT NULL,"
     "'Level' INTEGER NOT NULL);"},
    {"KeyValueInfo",
     "CREATE TABLE 'KeyValueInfo' ('Key' VARCHAR PRIMARY KEY  NOT NULL , 'Value' VARCHAR NOT NULL  DEFAULT '', "
     "'Memo' VARCHAR NOT NULL  DEFAULT '');"},
    {"Task",
     "CREATE TABLE 'Task' ('TaskID' INTEGER PRIMARY KEY  NOT NULL  DEFAULT (0) , 'AcquireItemStr' VARCHAR DEFAULT '',"
     "'State' INTEGER DEFAULT 0, 'TargetLevel' VARCHAR DEFAULT '', 'Rewards' VARCHAR DEFAULT '', "
     "'Expired' INTEGER DEFAULT 0);"},
    {"Tutorial",
     "CREATE TABLE 'Tutorial' ('GlobalID' INTEGER PRIMARY KEY  NOT NULL, 'TutorialID' INTEGER DEFAULT 0, "
     "'Status' INTEGER DEFAULT 0 );"},
};

}  // namespace schema

// The files of the save, all in the writable directory.
namespace save_file {
inline constexpr char kMain[] = "BattleDB.sqlite";
inline constexpr char kSecond[] = "BattleBackupDB.sqlite";  // a download being rebuilt
inline constexpr char kOrigin[] = "originDB.sqlite";        // the device's own save while a download is tried
inline constexpr char kFailed[] = "errorDB.sqlite";         // a download that would not start
}  // namespace save_file
