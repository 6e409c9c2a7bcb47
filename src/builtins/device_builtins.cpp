// Device channel built-ins bound to their keyword rows: devopen, devclose, devwrite, devread and
// deverror$. The channels themselves are in device_channels.h.
#include <algorithm>

#include "builtins/device_channels.h"
#include "builtins/families.h"
#include "builtins/slash_escape.h"
#include "builtins/strings.h"
#include "host/context.h"
#include "script/errors.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

// The channels with the time-outs the options give now (a value of 0 keeps the default).
DeviceState& devices(AppContext& c) {
  DeviceState& d = c.builtins.devices;
  auto pick = [](int option) { return option > 0 ? (uint32_t)option : kDeviceWaitMs; };
  d.connectMs = pick(c.osvars.connectionTimeout);
  d.receiveMs = pick(c.osvars.recvTimeout);
  d.sendMs = pick(c.osvars.sendTimeout);
  return d;
}

// devopen device, name, parameters: 1 when open.
int32_t devopen(AppContext& c, ParamBlock& p) { return DeviceOpen(devices(c), p.Int(0), p.Str(1), p.Str(2)); }

// devclose device, parameters.
int32_t devclose(AppContext& c, ParamBlock& p) { return DeviceClose(devices(c), p.Int(0), p.Str(1)); }

// devwrite device, data$, parameters [, length]: length bytes of the variable; with a length of 0
// or less its text decoded from slash escapes (in place, as fwritebin does).
int32_t devwrite(AppContext& c, ParamBlock& p) {
  script::Text& t = *p.arg[1].text;
  int32_t length = p.Int(3);
  if (length >= t.cap && length > 0) return script::Fail(c.interp, script::kErrBounds);
  if (length > 0) return DeviceWrite(devices(c), p.Int(0), BinaryBytes(c.interp, t).substr(0, (size_t)length), p.Str(2));
  std::string bytes = SlashUnescape(t.view());
  FillBuffer(c, t, bytes);
  return DeviceWrite(devices(c), p.Int(0), bytes, p.Str(2));
}

// devread device, var$, parameters [, escape]: up to the variable's capacity; escaped in the
// short form with escape 1 (the variable then grows as needed). The byte count.
int32_t devread(AppContext& c, ParamBlock& p) {
  script::Text& t = *p.arg[1].text;
  std::string bytes;
  int32_t n = DeviceRead(devices(c), p.Int(0), p.Str(2), (size_t)std::max(t.cap, 0), bytes);
  if (n <= 0) return 0;
  if (p.Int(3) != 1) return FillBuffer(c, t, bytes);
  return script::AssignText(c.interp, t, SlashEscape(bytes, EscapeForm::kShort)) ? n : 0;
}

// deverror$: the last failure's text, "" after a success.
int32_t deverror(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.builtins.devices.error); }

constexpr script::BuiltinBinding kBindings[] = {
    {"devclose", devclose}, {"deverror$", deverror}, {"devopen", devopen},
    {"devread", devread},   {"devwrite", devwrite},
};

} // namespace

Bindings DeviceBuiltins() { return kBindings; }

} // namespace yorv::builtins
