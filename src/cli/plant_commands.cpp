#include "cli/plant_commands.h"

#include "cli/command_table.h"
#include "cli/display_commands.h"
#include "cli/display_session.h"
#include "cli/loaded_texts.h"
#include "cli/multi_port_run.h"
#include "cli/text_commands.h"
#include "texts/plant_file.h"

#include <algorithm>
#include <ostream>

namespace dz::cli {

namespace {

// The run of one display of the plant; the threads find their row by the port's name,
// which the plant holds once only (a second row on one port is refused as the same port).
using PlantJob = int (*)(const CliContext&, const DisplayEnvironment&, const DisplayPort&,
                         const PlantDisplay&, const LoadedTexts&, const CommandArguments&);

// Every display's texts, read before any port opens: a plant of many ports then needs no
// descriptor beyond the ports' own. A file several rows name is read once.
std::vector<LoadedTexts> LoadPlantTexts(const std::vector<PlantDisplay>& displays,
                                        const NationalStringList& catalog) {
  std::vector<LoadedTexts> texts;
  texts.reserve(displays.size());
  for (const PlantDisplay& display : displays) {
    const auto same = std::ranges::find(texts, display.texts, &LoadedTexts::file);
    texts.push_back(same != texts.end() ? *same : LoadTextsOnce(display.texts, catalog));
  }
  return texts;
}

int OnPlant(const CliContext& context, const DisplayEnvironment& environment,
            const CommandArguments& args, PlantJob job) {
  PlantReading plant = ReadPlantFile(args.files[0], context.catalog);
  if (!plant.failure.empty()) {
    context.err << "dizazuz-cli: " << plant.failure << '\n';
    return kExitFailure;
  }
  std::vector<std::string> ports;
  std::vector<std::string> names;
  for (const PlantDisplay& display : plant.displays) {
    ports.push_back(display.port);
    names.push_back(display.name);
  }
  const std::vector<PlantDisplay>& displays = plant.displays;
  const std::vector<LoadedTexts> texts = LoadPlantTexts(displays, context.catalog);
  return RunOnPorts(
      context, environment, ports, ChoosePort,
      [&displays, &texts, &args, job](const CliContext& c, const DisplayEnvironment& e,
                                      const DisplayPort& p) {
        const auto row = std::ranges::find(displays, p.name, &PlantDisplay::port);
        const auto at = static_cast<std::size_t>(row - displays.begin());
        return job(c, e, p, *row, texts[at], args);
      },
      names);
}

int PlanDisplay(const CliContext& context, const DisplayEnvironment& environment,
                const DisplayPort& port, const PlantDisplay& display, const LoadedTexts& texts,
                const CommandArguments& /*args*/) {
  // As verify and write do: texts the display cannot show as they are are refused.
  if (RefusesUndisplayable(context, texts)) {
    return kExitFailure;
  }
  return RunVerify(context, environment, port, texts, display.model);
}

int ApplyDisplay(const CliContext& context, const DisplayEnvironment& environment,
                 const DisplayPort& port, const PlantDisplay& display, const LoadedTexts& texts,
                 const CommandArguments& args) {
  if (RefusesUndisplayable(context, texts)) {
    return kExitFailure;
  }
  const WriteOptions options{
      .changedOnly = true, .backup = args.backup, .expectedModel = display.model};
  return RunWrite(context, environment, port, texts, options);
}

} // namespace

int PlanCommand(const CliContext& context, const DisplayEnvironment& environment,
                const CommandArguments& args) {
  return OnPlant(context, environment, args, PlanDisplay);
}

int ApplyCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args) {
  return OnPlant(context, environment, args, ApplyDisplay);
}

} // namespace dz::cli
