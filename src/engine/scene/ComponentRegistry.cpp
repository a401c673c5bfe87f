/*
 * Maps type names to the factories that make components, and counts changes so that holders of
 * earlier results can notice them.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  // Built on first use, so registration works even during static initialisation. The transparent
  // std::less<> lets a string_view be looked up without building a string.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

std::uint64_t generation = 0;

}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) {
  Factories()[std::move(name)] = std::move(factory);
  ++generation;
}

bool ComponentRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

void ComponentRegistry::Unregister(std::string_view name) {
  auto it = Factories().find(name);
  if (it != Factories().end()) Factories().erase(it);
  // Counts up even when the name was not registered.
  ++generation;
}

std::uint64_t ComponentRegistry::Generation() { return generation; }

}  // namespace engine
