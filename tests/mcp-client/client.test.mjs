// zelto-mcp as the reference Model Context Protocol client sees it: started over standard input
// and output with a trimmed environment, HOME in a temporary folder.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, existsSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const program = process.env.ZELTO_MCP;
const home = mkdtempSync(join(tmpdir(), "zelto-mcp-client-"));
let client;

before(async () => {
  assert.ok(program, "ZELTO_MCP names the program");
  const env = { HOME: home, PATH: process.env.PATH };
  for (const name of ["ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"]) {
    if (process.env[name]) env[name] = process.env[name];
  }
  client = new Client({ name: "zelto-tests", version: "1.0.0" });
  await client.connect(new StdioClientTransport({ command: program, args: [], env, stderr: "ignore" }));
});

after(async () => {
  await client?.close();
  rmSync(home, { recursive: true, force: true });
});

test("the server introduces itself and lists its seven tools", async () => {
  assert.deepEqual(client.getServerVersion()?.name, "zelto");
  assert.deepEqual(client.getServerVersion()?.version, "1.0");
  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((tool) => tool.name), [
    "list_templates", "describe_template", "create_part", "create_recipe",
    "get_open_part", "lookup_reference", "import_profile",
  ]);
});

test("a template is described", async () => {
  const result = await client.callTool({ name: "describe_template", arguments: { template_id: "gridfinity.bin" } });
  assert.equal(result.isError, false);
  assert.equal(result.structuredContent.id, "gridfinity.bin");
  assert.ok(result.structuredContent.fields.length > 0);
});

test("a part is created with its STL beside it", async () => {
  const result = await client.callTool({
    name: "create_part",
    arguments: { template_id: "shape.box", parameters: {}, export: "stl", open_in_zelto: false },
  });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  const { files, triangles, opened_in_zelto: opened } = result.structuredContent;
  assert.equal(opened, false);
  assert.ok(files.document.startsWith(join(home, ".local/share/io.zelto.Zelto/Inbox/")));
  assert.ok(existsSync(files.document));
  const stl = readFileSync(files.mesh);
  // A binary STL: 80-byte header, the triangle count, 50 bytes per triangle.
  assert.equal(stl.readUInt32LE(80), triangles);
  assert.equal(stl.length, 84 + 50 * triangles);
});

test("an unknown tool is a protocol error, a wrong parameter a tool error", async () => {
  await assert.rejects(client.callTool({ name: "nope", arguments: {} }), (error) => error.code === -32602);
  const result = await client.callTool({
    name: "create_part",
    arguments: { template_id: "shape.box", parameters: { width: "wide" } },
  });
  assert.equal(result.isError, true);
  assert.match(result.content[0].text, /^The part was not created:\nwidth: wrong type/);
});
