// The console program's exit statuses: every layer of it that ends a run says one.
#pragma once

const int exitDone = 0;
const int exitFailures = 1;  // some folder could not be made, or the list not written
const int exitRefused = 2;   // a text refused, or bad usage
const int exitStopped = 130;
