#pragma once
// The fields only the screens know, for the protocol's `state`: `popups`,
// `hints`, `panel`, `buyCount`, and what the persistence object keeps beside the
// game data (`resetInProgress`, `ForesHealthProgressed`). Each is read when a
// `state` is asked for, from the game the application runs then.

namespace Verdalune::App {
class Application;
}

namespace Verdalune::App::Automation {

class StateFields;

// A screen with a field to report adds one line here, reading its single
// instance through the container only once it is built (a field is read at any
// time; asking it must not build a screen the game has not built).
void ProvideScreenFields(StateFields& fields, Application& app);

} // namespace Verdalune::App::Automation
