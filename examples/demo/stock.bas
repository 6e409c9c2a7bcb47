' The stock page: the items table of the application's database listed, added to and edited
' with the db_ built-ins. The selected row (sel) fills the fields; Save writes them back to it,
' Add makes a new row of them, Prev and Next move the selection.
r = db_exec("create table if not exists items (id integer primary key, name text, qty int)", 0)
if db_exec("insert into items select 1, 'Bolts', 120 where not exists (select 1 from items)", 0) = 0 then
  #status = db_error$()
end if
sel = 0
n$ = "" ' the fields as fieldsOk leaves them (page variables: the routines share them)
q$ = ""
call showRows()

' Lists every row, the selected one marked, and fills the fields from it.
sub showRows()
  t$ = ""
  r = db_rsfetch(a, "select id, name, qty from items order by id", 0)
  if sel = 0 and r then
    sel = @a.id
  end if
  while r
    n$ = @a.name
    q$ = @a.qty
    if @a.id = sel then
      t$ = t$ + "> "
      #name = n$
      #qty = q$
    else
      t$ = t$ + "   "
    end if
    t$ = t$ + n$ + ": " + q$ + chr$(10)
    r = db_rsmovenext(a)
  wend
  r = db_rsclose(a)
  #rows = t$
endsub

' The id next to sel in the order given ("<" or ">"), or sel when there is none.
function neighbour(dir$)
  neighbour = sel
  if dir$ = "<" then
    r = db_rsfetch(b, "select max(id) from items where id < " + sel, 0)
  else
    r = db_rsfetch(b, "select min(id) from items where id > " + sel, 0)
  end if
  if r then
    v$ = @b(0)
    if v$ <> "" then
      neighbour = @b(0)
    end if
  end if
  r = db_rsclose(b)
endfunction

' The fields as SQL values, quotes doubled; false with a status when the quantity is no number.
function fieldsOk()
  fieldsOk = 0
  n$ = #name$
  r = replace(n$, "'", "''")
  q$ = #qty$
  if n$ = "" or (atol(q$) = 0 and q$ <> "0") then
    #status = "A name and a number, please."
    return
  end if
  fieldsOk = 1
endfunction

sub prev_Click()
  sel = neighbour("<")
  call showRows()
endsub

sub next_Click()
  sel = neighbour(">")
  call showRows()
endsub

sub add_Click()
  if fieldsOk() = 0 then
    return
  end if
  if db_exec("insert into items (name, qty) values ('" + n$ + "', " + atol(q$) + ")", 0) then
    r = db_rsfetch(b, "select max(id) from items", 0)
    sel = @b(0)
    r = db_rsclose(b)
    #status = "Added."
  else
    #status = db_error$()
  end if
  call showRows()
endsub

sub save_Click()
  if fieldsOk() = 0 then
    return
  end if
  if db_exec("update items set name = '" + n$ + "', qty = " + atol(q$) + " where id = " + sel, 0) then
    #status = "Saved " + db_rowsmod() + " row."
  else
    #status = db_error$()
  end if
  call showRows()
endsub
