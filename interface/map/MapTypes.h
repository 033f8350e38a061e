#pragma once
// Registers the campaign map's component types (fields and callable methods) by name, so the
// map scene, its zone templates and the ending scenes can create them.
void RegisterMapTypes();
