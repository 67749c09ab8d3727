#pragma once

// Registers the program's own QML types, each as version 1.0 in a module named like the type
// (the name of its import line). Called by the main view before it loads the scene.
void registerQmlTypes();
