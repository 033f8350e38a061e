#pragma once
// Registers the colour components by name and lets the battle's creators mark the units and
// bodies they make as enemies. Called from RegisterInterfaceTypes().
void RegisterColorTypes();
