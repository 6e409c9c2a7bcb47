x = xmlparse("<r a=\"1\"><b>2</b><![CDATA[c]]></r>")
n = xmlgotofirst(x)
while xmlfetch(x, "\\r", 0)
  print xpath$(x); xvalue$(x)
wend
print xmlparse("<q/>"); xmlclose(x); xmlclose(x)
s$ = "<i x='>'>t</i><u"
print xmlstrip(s$); s$
print xmlfetch(11)
