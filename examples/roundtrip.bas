' A round trip through the file, packing, digest and XML built-ins: write a host file, pack it
' into the yZ format, unpack the packed copy, compare the MD5 digests of the original and the
' unpacked file, then parse an XML reply and print its records.
'   build/tools/ybasic examples/roundtrip.bas   (the files go to the device root's temp folder)
n = fopen("\\temp\\order.txt", 1, 2)
for i = 1 to 20
  fwrite(n, "line " + i + " of an order that packs well, line after line" + chr$(13) + chr$(10))
next
print "written: ", fsize(n), " bytes"
fclose(n)

print "packed: ", fcopy("\\temp\\order.txt", 1, "\\temp\\order.yz", 1, "COMPRESS")
n = fopen("\\temp\\order.yz", 1, 1)
print "packed size: ", fsize(n), " bytes"
fclose(n)
print "unpacked: ", fcopy("\\temp\\order.yz", 1, "\\temp\\order.out", 1, "DECOMPRESS")
a$ = getmd5$("\\temp\\order.txt", 1)
b$ = getmd5$("\\temp\\order.out", 1)
print "md5 original: ", a$
print "md5 unpacked: ", b$
if a$ = b$ then
  print "the unpacked file is the original"
else
  print "the unpacked file differs"
endif

reply$ = "<reply status=\"ok\"><order id=\"17\"><item>paper</item><item>ink</item></order></reply>"
x = xmlparse(reply$)
xmlgotofirst(x)
while xmlfetch(x)
  print xpath$(x), " = ", xvalue$(x)
wend
xmlclose(x)
fdelete(1, "\\temp\\order.txt")
fdelete(1, "\\temp\\order.yz")
fdelete(1, "\\temp\\order.out")
