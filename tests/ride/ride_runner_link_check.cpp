// Links the ride's runner, and nothing else, into a program: the ride
// library must build and run without Qt Widgets (the check runs ldd on it).

#include "ride/ride_runner.h"

int main() { return dez4::RideRunner::staticMetaObject.className() ? 0 : 1; }
