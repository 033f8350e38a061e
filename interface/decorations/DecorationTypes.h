#pragma once
// Registers the scene decoration components by name and lets the battle's units reach the
// ones they call (bloody weapon pictures, the look and material a body copies from its unit).
// Called from RegisterInterfaceTypes().
void RegisterDecorationTypes();
