// The one place that wires the framework's layers together: every hook, factory and default.
#ifndef FRAMEWORK_APP_FRAMEWORKHOOKS_H
#define FRAMEWORK_APP_FRAMEWORKHOOKS_H

class Framework;

// The lower layers call upward only through hooks and interfaces they
// declare; this installs what the application object stands behind:
//   - the configuration layer's sound hooks (sounds of section "sounds"),
//   - how the distributor's settings free their logo pictures,
//   - the Flash frame renderer of "renderswf://" names and the Flash
//     windows' message poster,
//   - the application object as the image-loading road's URI loader and as
//     the lower layers' FrameworkServices::App(),
//   - the main manager's cast as the cast that members put into no cast join,
//   - the factory of the main animation manager.
// The Framework constructor calls InstallFrameworkHooks and its destructor
// RemoveFrameworkHooks; a test that needs the wiring without an application
// object passes null (the application-bound hooks are then left out).
// Main thread, before any loading thread runs.
void InstallFrameworkHooks(Framework* app);
// Undoes InstallFrameworkHooks for app. The sound hooks stay: configurations
// that outlive the application object still free their sounds.
void RemoveFrameworkHooks(Framework* app);

#endif  // FRAMEWORK_APP_FRAMEWORKHOOKS_H
