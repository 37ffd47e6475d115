// The questions asked in the dialog box before the first sky picture and
// again when the options menu asks for them: viewing mode, update interval,
// place, facing direction, date, time and time zone. Every typed answer is
// echoed, converted, checked, and asked again until it is valid.
#pragma once

#include "common/real48.h"

struct ObservingState;
struct Device;

// The whole sequence in a freshly opened dialog box, then the positions of
// every body for the answers. The box stays on the screen.
void RunStartupDialogs(ObservingState& state, Device& device);

// Keys '1' (a specific date) or '2' (periodic updates) into viewingMode.
void AskViewingMode(ObservingState& state, Device& device);
// Hours between two periodic pictures, > 0, into updateInterval.
void AskUpdateInterval(ObservingState& state, Device& device);
// AskLocation and AskHorizon as firstRun and the change flags say.
void AskPlaceAndHorizon(ObservingState& state, Device& device);
// The default place or a typed latitude, -90 .. 90 degrees.
void AskLocation(ObservingState& state, Device& device);
// The point of the compass faced, into horizonChoice and horizonAzimuth.
void AskHorizon(ObservingState& state, Device& device);
// AskYear … AskTimeZone as firstRun and the change flags say.
void AskDateAndTime(ObservingState& state, Device& device);
void AskYear(ObservingState& state, Device& device);
void AskMonth(ObservingState& state, Device& device);
void AskDay(ObservingState& state, Device& device);
void AskTime(ObservingState& state, Device& device);
void AskTimeZone(ObservingState& state, Device& device);

// The facing direction passed to the projection for a horizon choice:
// 90 north ('1'), -90 south ('2'), -180 east ('3'), 0 west (any other).
Real48 HorizonAzimuth(char horizonChoice);
