#pragma once
// Registers the tutorial's component types and lets the battle's deploys and queued training
// count towards its hints.
void RegisterTutorialTypes();
