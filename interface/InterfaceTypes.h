#pragma once
// Registers every interface component type by name (fields and callable methods) so scenes and
// templates can create them, and fills the battle's hooks (BattleServices) for the interface
// parts that exist. Call once at start-up after RegisterBattleTypes, before the first scene.
void RegisterInterfaceTypes();
