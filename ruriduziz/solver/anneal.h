#pragma once

// The schedule of the improvement by annealing, as functions of their own so that the numbers
// can be checked apart from the clock.

namespace ruriduziz {

// The temperature after the elapsed fraction `done` of the window: geometric from 16.0 at the
// start towards 0.08 at the end.
double anneal_temperature(double done);

// How long the improvement goes on without a new best before it gives up, in seconds.
double anneal_patience(double window);

} // namespace ruriduziz
