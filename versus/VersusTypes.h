#pragma once
// Registers the versus component types by name and their commands, remote calls and class
// names with the network layer, in the order each class lists them. Call once at start-up,
// before hosting or joining (both peers register the same table).
void RegisterVersusTypes();
